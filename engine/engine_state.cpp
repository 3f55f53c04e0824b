// Storage of QUENVALE's process-wide state.
#include "engine_state.h"

// Zero-initialized globals, mostly filled during start-up and then shared by the engine's modules.
HAB Hab;
HMQ Hmq;
HWND FrameWindow;
HWND ClientWindow;
LONG ScreenWidth;
LONG ScreenHeight;
POINTL WindowSizes[5];
PCSZ DialogFont;
BYTE LastTriggerState;
// Null until ClientCreate passes its address to StartHook; AddLeaveWatch does nothing while it is
// null.
PLEAVEWATCHENTRY LeaveWatchTable;
PHWND FloatTopWindows;
PHWND FloatBottomWindows;
PULONG SuspendFlag;
