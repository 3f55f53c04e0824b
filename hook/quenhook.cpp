// QUENHOOK: the pointer hook library. StartHook hands QUENVALE the shared
// variables and installs the watchers; StopHook removes them. See README.md
// for what the hook does and why.
#include <string.h>

#include "hook_state.h"

HOOKSHARED HookShared;
HWND HookClient;
static HAB HookAnchor;

// WinSetHook takes any hook as a PFN; the detour through void (*)(void)
// tells the compiler the cast is meant.
#define AS_PFN(f) ((PFN)(void (*)(void))(f))

// The export ordinals of the module, as its definition file would give them.
// The layer resolves imports by name; the table keeps the ordinals beside
// the names for tools that ask for them.
typedef struct _ORDINALENTRY {
  ULONG ordinal;
  PCSZ name;
} ORDINALENTRY;
OS2_EXTERN_C const ORDINALENTRY QuenhookOrdinals[] = {{3, "StopHook"}, {4, "StartHook"}, {0, NULL}};

static void ResetShared(void) {
  memset(&HookShared, 0, sizeof(HookShared));
  // Element 0 of each float array is where the first listed window goes.
  HookShared.floatTop[0] = HWND_TOP;
  HookShared.floatBottom[0] = HWND_BOTTOM;
  HookShared.cornerMargin = DEFAULT_CORNER_MARGIN;
}

OS2_EXTERN_C BOOL APIENTRY StartHook(HWND hwndClient, PLEAVEWATCHENTRY* ppLeaveWatchTable, PSHORT* ppCornerMargin,
                                     PHWND* ppFloatTopWindows, PHWND* ppFloatBottomWindows, PULONG* ppSuspendFlag) {
  // The variables are valid as soon as StartHook returns, even if a watcher
  // cannot be installed.
  if (HookClient != NULLHANDLE) StopHook();
  ResetShared();
  ResetPointerWatch();
  *ppLeaveWatchTable = HookShared.leaveWatch;
  *ppCornerMargin = &HookShared.cornerMargin;
  *ppFloatTopWindows = HookShared.floatTop;
  *ppFloatBottomWindows = HookShared.floatBottom;
  *ppSuspendFlag = &HookShared.suspend;
  HookClient = hwndClient;
  HookAnchor = WinQueryAnchorBlock(hwndClient);
  BOOL input = WinSetHook(HookAnchor, NULLHANDLE, HK_INPUT, AS_PFN(PointerHook), NULLHANDLE);
  BOOL send = WinSetHook(HookAnchor, NULLHANDLE, HK_SENDMSG, AS_PFN(RestackHook), NULLHANDLE);
  return input && send;
}

OS2_EXTERN_C PULONG APIENTRY QueryPlaceOptions(void) { return &HookShared.placeOptions; }

// Harmless when no hook runs, so it may be called any number of times. The
// shared memory stays valid: QUENVALE may still touch it while shutting down.
OS2_EXTERN_C BOOL APIENTRY StopHook(void) {
  if (HookClient == NULLHANDLE) return TRUE;
  WinReleaseHook(HookAnchor, NULLHANDLE, HK_INPUT, AS_PFN(PointerHook), NULLHANDLE);
  WinReleaseHook(HookAnchor, NULLHANDLE, HK_SENDMSG, AS_PFN(RestackHook), NULLHANDLE);
  HookClient = NULLHANDLE;
  HookAnchor = NULLHANDLE;
  return TRUE;
}
