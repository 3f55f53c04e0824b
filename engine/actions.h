// The corner engine's three actions and the two hook requests it serves.
#pragma once

#include <os2.h>

#include "corner_config.h"
#include "hook_interface.h"

// Switches to every program whose switch-list title matches; shows hidden
// ones, brings them to the pointer and registers them for pointer leave as
// options say. FALSE only when no switch-list buffer could be obtained.
BOOL SwitchToWindows(const CONFIGBLOCK* titles, const CONFIGBLOCK* substrings, BYTE options);

// Registers a frame window in LeaveWatchTable (options: WO_* bits).
void AddLeaveWatch(HWND hwnd, BYTE options);

// Opens every object in its default view, then raises SuspendFlag for
// 3000 ms (timer SUSPEND_TIMER_ID). Always TRUE.
BOOL OpenObjects(const CONFIGBLOCK* objects);

// Resolves a float list into windows (elements 1.., ended by 0) and stacks
// them behind element 0 as one group. FALSE when no switch-list buffer
// could be obtained; the array is then left as it was.
BOOL ApplyFloatList(const CONFIGBLOCK* titles, const CONFIGBLOCK* substrings, PHWND windows);

#define SUSPEND_TIMEOUT 3000
