// WPFileSystem: objects that are files of the host, named by their
// fully qualified OS/2 name.
#include <cstring>
#include <iterator>

#include "wps/shell_classes.h"

extern "C" {
// Defines the SOM class for host files, adding wpQueryRealName to WPObject. The class library
// reaches the procedure through the method table that WPFileSystemNewClass registers, and the
// procedure takes the name from the object store by way of with_node.
WPFileSystemClassDataStructure WPFileSystemClassData;
somCClassDataStructure WPFileSystemCClassData;
}

namespace os2::wps {

namespace {

BOOL SOMLINK wpfilesystem_wpQueryRealName(WPFileSystem* self, PSZ buffer, PULONG pcb, BOOL qualified) {
  return with_node(self, BOOL{FALSE}, [&](ObjectStore& store, ObjectNode& node) -> BOOL {
    if (!pcb) return FALSE;
    auto name = store.real_name(node, qualified != FALSE);
    if (!name) return FALSE;
    ULONG needed = static_cast<ULONG>(name->size() + 1);
    // Worked out before *pcb is overwritten with the needed size. For "C:\a" that is 5 with the
    // NUL: a 4-byte buffer gets FALSE and a *pcb of 5, so the caller can try again.
    bool fits = buffer && *pcb >= needed;
    *pcb = needed;
    if (!buffer) return TRUE;  // a size query
    if (!fits) return FALSE;   // never a truncated name
    std::memcpy(buffer, name->c_str(), needed);
    return TRUE;
  });
}

const somNewMethod kNewMethods[] = {
    {"wpQueryRealName", "::WPFileSystem::wpQueryRealName", SOM_PROC(wpfilesystem_wpQueryRealName)},
};

}  // namespace

}  // namespace os2::wps

extern "C" SOMClass* SOMLINK WPFileSystemNewClass(LONG majorVersion, LONG minorVersion) {
  using namespace os2::wps;
  // The parent is named by string below and has to exist before this class is built.
  if (!WPObjectNewClass(1, 2)) return nullptr;
  static somStaticClassInfo sci =
      make_class_info({"WPFileSystem", "WPObject", 0, kNewMethods, std::size(kNewMethods), nullptr, 0, nullptr,
                       &WPFileSystemClassData, &WPFileSystemCClassData});
  return somBuildClass(1, &sci, majorVersion, minorVersion);
}
