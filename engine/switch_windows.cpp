// SwitchToWindows: bring the matching programs forward, and the leave-watch
// registration it does for them.
#include <os2.h>

#include "actions.h"
#include "engine_state.h"
#include "switch_list.h"

// Centres the window on the pointer, kept inside the screen; a window larger
// than the screen goes to 0 on that axis.
static void BringToPointer(HWND hwnd, const SWP* swp) {
  POINTL pointer;
  if (!WinQueryPointerPos(HWND_DESKTOP, &pointer)) return;
  LONG x = pointer.x - swp->cx / 2;
  LONG y = pointer.y - swp->cy / 2;
  if (x + swp->cx > ScreenWidth) x = ScreenWidth - swp->cx;
  if (y + swp->cy > ScreenHeight) y = ScreenHeight - swp->cy;
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  WinSetWindowPos(hwnd, NULLHANDLE, x, y, 0, 0, SWP_MOVE);
}

static BOOL ActOnEntry(PSWENTRY entry, PVOID context) {
  BYTE options = *(PBYTE)context;
  HWND hwnd = entry->swctl.hwnd;
  WinSwitchToProgram(entry->hswitch);
  SWP swp;
  if (!WinQueryWindowPos(hwnd, &swp)) return TRUE;
  if (swp.fl & SWP_HIDE) WinSetWindowPos(hwnd, NULLHANDLE, 0, 0, 0, 0, SWP_SHOW);
  if (options & WO_TO_POINTER) BringToPointer(hwnd, &swp);
  if (options & (WO_MINIMIZE_ON_LEAVE | WO_PUSH_BACK_ON_LEAVE)) AddLeaveWatch(hwnd, options);
  return TRUE;
}

BOOL SwitchToWindows(const CONFIGBLOCK* titles, const CONFIGBLOCK* substrings, BYTE options) {
  LONG count = QuerySwitchListBuffer(Hab);
  if (count < 0) return FALSE;
  ForEachMatch(count, titles, substrings, ActOnEntry, &options);
  return TRUE;
}

// Where an entry goes: the window's own entry when it is already watched
// (a window is watched once, with its latest options), else behind the last
// used entry. When the table is full the last usable entry is replaced, so
// the ending entry always stays. The hook reads the table concurrently:
// the ending 0 is in place before a new window appears, and each entry is
// written window first, then its flag bits.
static LONG LeaveWatchSlot(HWND hwnd) {
  LONG i = 0;
  for (; i < LEAVE_WATCH_CAPACITY - 1 && LeaveWatchTable[i].hwnd != NULLHANDLE; i++)
    if (LeaveWatchTable[i].hwnd == hwnd) return i;
  if (i == LEAVE_WATCH_CAPACITY - 1) return i - 1;
  LeaveWatchTable[i + 1].hwnd = NULLHANDLE;
  return i;
}

void AddLeaveWatch(HWND hwnd, BYTE options) {
  if (LeaveWatchTable == NULL) return;
  LeaveWatchTable[LEAVE_WATCH_CAPACITY - 1].hwnd = NULLHANDLE;
  PLEAVEWATCHENTRY entry = &LeaveWatchTable[LeaveWatchSlot(hwnd)];
  entry->hwnd = hwnd;
  BYTE flags = entry->flags & (BYTE) ~(LW_ENTERED | LW_MINIMIZE_ON_LEAVE | LW_PUSH_BACK_ON_LEAVE);
  if (options & WO_MINIMIZE_ON_LEAVE) flags |= LW_MINIMIZE_ON_LEAVE;
  if (options & WO_PUSH_BACK_ON_LEAVE) flags |= LW_PUSH_BACK_ON_LEAVE;
  entry->flags = flags;
}
