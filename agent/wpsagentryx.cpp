// WPSAgentRyx: a WPObject subclass that adds and overrides nothing. It
// exists so the shell host runs VINTREL's code: once registered as the
// replacement of WPObject, the host builds it at every start, and its class
// initialisation starts the agent's server thread.
#include "agent_server.h"
#include "vintrel.h"
#include "vintrel_export.h"

VINTREL_VISIBLE WPSAgentRyxClassDataStructure WPSAgentRyxClassData;
VINTREL_VISIBLE somCClassDataStructure WPSAgentRyxCClassData;

namespace {

// The server's stack, as the agent asks for it.
constexpr ULONG kServerStack = 8192;

// Starts the server; its outcome is not looked at (a second server ends
// by itself when the main queue exists already).
void SOMLINK AgentClassInit(SOMClass* /*classObject*/) {
  TID tid = 0;
  // The thread's argument is a 32-bit word; the server needs nothing in it.
  DosCreateThread(&tid, AgentServer, 0, CREATE_READY, kServerStack);
}

const somParentClass kParents[] = {{"WPObject", 1, 2}};

somStaticClassInfo WPSAgentRyxSCI = {
    SOM_SCI_LAYOUT_VERSION,
    "WPSAgentRyx",
    1,        // major version
    2,        // minor version
    0,        // instance data size
    0,        // alignment
    1,        // parents
    kParents,
    0,        // maximum method count
    0,        // new methods
    NULL,
    0,        // overrides
    NULL,
    NULL,     // the parent's metaclass
    AgentClassInit,
    -1,       // the parents are initialised directly
    NULL,
    reinterpret_cast<somClassDataStructure*>(&WPSAgentRyxClassData),
    &WPSAgentRyxCClassData,
};

}  // namespace

VINTREL_EXPORT SOMClass* SOMLINK WPSAgentRyxNewClass(LONG majorVersion, LONG minorVersion) {
  if (!WPObjectNewClass(1, 2)) return NULL;
  return somBuildClass(1, &WPSAgentRyxSCI, majorVersion, minorVersion);
}
