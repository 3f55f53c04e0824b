// QUENHOOK's inner state: the block behind the five shared variables, the
// client window it reports to, and the watchers' entry points.
#pragma once

#include <os2.h>

#include "hook_interface.h"

// Margin until QUENVALE loads one from its profile.
#define DEFAULT_CORNER_MARGIN 5

// The memory behind the five shared variables. QUENVALE writes into it; the
// hook reads it and frees leave-watch entries.
typedef struct _HOOKSHARED {
  LEAVEWATCHENTRY leaveWatch[LEAVE_WATCH_CAPACITY];
  HWND floatTop[FLOAT_WINDOWS_CAPACITY];
  HWND floatBottom[FLOAT_WINDOWS_CAPACITY];
  ULONG suspend;
  SHORT cornerMargin;
  ULONG placeOptions;  // PO_*
} HOOKSHARED;

extern HOOKSHARED HookShared;
extern HWND HookClient;  // QUENVALE's client window, 0 while no hook runs

// The place at a desktop point (places.cpp), NO_POSITION for none.
#define NO_POSITION 0
ULONG PlaceAt(LONG x, LONG y, LONG margin, ULONG options);

// HK_INPUT: pointer positions and leave watching.
BOOL EXPENTRY PointerHook(HAB hab, PQMSG pqmsg, ULONG fs);
// Forgets the position the pointer was last seen at.
void ResetPointerWatch(void);
// Called by PointerHook for every pointer message.
void WatchLeaves(LONG x, LONG y);
// HK_SENDMSG: restacking of other windows.
void EXPENTRY RestackHook(HAB hab, PSMHSTRUCT psmh, BOOL fInterTask);
