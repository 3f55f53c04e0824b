// SwitchToWindows: bring the matching programs forward, and the leave-watch
// registration it does for them.
#include <os2.h>

#include "actions.h"
#include "corner_config.h"
#include "engine_state.h"
#include "switch_list.h"

// Where a window brought to the pointer must stay: the screen, or, when
// each monitor has its own places, the monitor under the pointer.
static RECTL PointerArea(const POINTL* pointer) {
  RECTL screen = {0, 0, ScreenWidth, ScreenHeight};
  if (CornerConfig.PlaceOptions == NULL || !(*CornerConfig.PlaceOptions & PO_EVERY_MONITOR)) return screen;
  RECTL monitors[MAX_MONITORS];
  ULONG count = os2_query_monitors(HWND_DESKTOP, monitors, MAX_MONITORS);
  for (ULONG i = 0; i < count && i < MAX_MONITORS; i++) {
    const RECTL* m = &monitors[i];
    if (pointer->x >= m->xLeft && pointer->x < m->xRight && pointer->y >= m->yBottom && pointer->y < m->yTop)
      return *m;
  }
  return screen;
}

// Centres the window on the pointer, kept inside the pointer's area; a
// window larger than the area goes to its left or bottom edge on that axis.
static void BringToPointer(HWND hwnd, const SWP* swp) {
  POINTL pointer;
  if (!WinQueryPointerPos(HWND_DESKTOP, &pointer)) return;
  RECTL area = PointerArea(&pointer);
  LONG x = pointer.x - swp->cx / 2;
  LONG y = pointer.y - swp->cy / 2;
  if (x + swp->cx > area.xRight) x = area.xRight - swp->cx;
  if (y + swp->cy > area.yTop) y = area.yTop - swp->cy;
  if (x < area.xLeft) x = area.xLeft;
  if (y < area.yBottom) y = area.yBottom;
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
