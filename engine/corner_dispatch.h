// Corner event dispatch: UM_CORNER_EVENT from the hook becomes a one-shot
// delay timer per position; its WM_TIMER runs the position's actions.
#pragma once

#include <os2.h>

MRESULT CornerEvent(HWND hwnd, MPARAM mp1, MPARAM mp2);
MRESULT CornerTimer(HWND hwnd, MPARAM mp1);
// What the firing of timer id does (also CORNER_NOW).
void FireCorner(HWND hwnd, ULONG id);
// Stops the eight delay timers: no position is pending afterwards.
void StopDelayTimers(HWND hwnd);
