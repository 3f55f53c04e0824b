// The interface between QUENVALE and its pointer hook QUENHOOK: the two entry
// points, the five shared variables with their layouts and capacities, and
// the messages the hook posts to QUENVALE's client window. Both deliverables
// build against this header; QUENVALE writes the shared variables, the hook
// reads them.
#pragma once

#include <os2.h>

#include "corner_ids.h"

// Messages posted by the hook to the client window given to StartHook.
#define UM_CORNER_EVENT (WM_USER)      // mp1: id | event << 16; mp2: TriggerState in the low byte
#define UM_HOOK_UNUSED (WM_USER + 1)   // no meaning; default processing
#define UM_SET_ZORDER (WM_USER + 2)    // mp1: window; mp2: window (or HWND_TOP/HWND_BOTTOM) to go behind
#define UM_ACTIVATE (WM_USER + 3)      // mp1: window to activate

// Event codes in the high word of mp1 of UM_CORNER_EVENT. Any code other
// than CORNER_LEAVE and CORNER_NOW means the position was reached.
#define CORNER_REACH 1
#define CORNER_LEAVE 666
#define CORNER_NOW 999

// LeaveWatchTable: entries ended by one whose window is 0.
#define LW_ENTERED 0x01            // the hook saw the pointer inside the window
#define LW_PUSH_BACK_ON_LEAVE 0x02
#define LW_MINIMIZE_ON_LEAVE 0x04

typedef struct _LEAVEWATCHENTRY {
  HWND hwnd;       // 0 ends the table
  BYTE flags;      // LW_*
  BYTE reserved[3];
} LEAVEWATCHENTRY;
typedef LEAVEWATCHENTRY* PLEAVEWATCHENTRY;
static_assert(sizeof(LEAVEWATCHENTRY) == 8, "LeaveWatchEntry is 8 bytes in shared memory");

// Capacities of the shared arrays, ending entry included. QUENVALE never
// writes past them.
#define LEAVE_WATCH_CAPACITY 64
#define FLOAT_WINDOWS_CAPACITY 256

// Place options (PO_* of corner_ids.h): a word in the hook's shared memory
// beside the five variables, reached through QueryPlaceOptions. QUENVALE
// writes it; the hook reads it whenever the pointer moves.

// Exported by QUENHOOK. Ordinals 4 and 3 are recorded in its ordinal table
// (hook/README.md); QUENVALE imports them by name.
OS2_BEGIN_C
BOOL APIENTRY StartHook(HWND hwndClient, PLEAVEWATCHENTRY* ppLeaveWatchTable, PSHORT* ppCornerMargin,
                        PHWND* ppFloatTopWindows, PHWND* ppFloatBottomWindows, PULONG* ppSuspendFlag);
BOOL APIENTRY StopHook(void);
// The place options word (PO_*), 0 until QUENVALE sets it; valid for the
// life of the process.
PULONG APIENTRY QueryPlaceOptions(void);
OS2_END_C
