// QUENVALE's process-wide state: made at start-up, kept until the process
// ends. The configuration itself is CornerConfig (config/corner_config.h)
// and the status line is config/status_line.h.
#pragma once

#include <os2.h>

#include "hook_interface.h"

#define NOTEBOOK_ID 42

extern HAB Hab;
extern HMQ Hmq;
extern HWND FrameWindow;
extern HWND ClientWindow;

extern LONG ScreenWidth;   // read once at start-up
extern LONG ScreenHeight;

// Mapped sizes in pixels: the main window, then the Save, Reload, Clear and
// Help buttons.
#define SIZE_WINDOW 0
#define SIZE_SAVE 1
#define SIZE_RELOAD 2
#define SIZE_CLEAR 3
#define SIZE_HELP 4
extern POINTL WindowSizes[5];

extern PCSZ DialogFont;

// TriggerState of the latest UM_CORNER_EVENT.
extern BYTE LastTriggerState;

// The hook's shared variables (CornerMargin lives in CornerConfig).
extern PLEAVEWATCHENTRY LeaveWatchTable;
extern PHWND FloatTopWindows;
extern PHWND FloatBottomWindows;
extern PULONG SuspendFlag;
