// Leave watching: windows QUENVALE entered in LeaveWatchTable are minimized
// or pushed to the bottom once the pointer, having been inside them, leaves
// them. The entry is then freed.
#include <string.h>

#include "hook_state.h"

// Frees entry i by moving the later entries, and the ending one, down.
static void FreeEntry(LONG i) {
  LONG end = i;
  while (end < LEAVE_WATCH_CAPACITY - 1 && HookShared.leaveWatch[end].hwnd != NULLHANDLE) end++;
  memmove(&HookShared.leaveWatch[i], &HookShared.leaveWatch[i + 1], (size_t)(end - i) * sizeof(LEAVEWATCHENTRY));
  HookShared.leaveWatch[end].hwnd = NULLHANDLE;
}

static void ActOnLeave(const LEAVEWATCHENTRY* entry) {
  if (entry->flags & LW_MINIMIZE_ON_LEAVE)
    WinSetWindowPos(entry->hwnd, NULLHANDLE, 0, 0, 0, 0, SWP_MINIMIZE);
  else if (entry->flags & LW_PUSH_BACK_ON_LEAVE)
    WinPostMsg(HookClient, UM_SET_ZORDER, MPFROMHWND(entry->hwnd), MPFROMHWND(HWND_BOTTOM));
}

// Returns TRUE when the entry is done with (acted on, or its window gone).
static BOOL WatchEntry(PLEAVEWATCHENTRY entry, LONG x, LONG y) {
  SWP swp;
  if (!WinQueryWindowPos(entry->hwnd, &swp)) return TRUE;
  if (swp.fl & (SWP_MINIMIZE | SWP_HIDE)) return TRUE;  // nothing left to leave
  BOOL inside = x >= swp.x && x < swp.x + swp.cx && y >= swp.y && y < swp.y + swp.cy;
  if (inside) {
    entry->flags |= LW_ENTERED;
    return FALSE;
  }
  if (!(entry->flags & LW_ENTERED)) return FALSE;
  ActOnLeave(entry);
  return TRUE;
}

void WatchLeaves(LONG x, LONG y) {
  LONG i = 0;
  while (i < LEAVE_WATCH_CAPACITY - 1 && HookShared.leaveWatch[i].hwnd != NULLHANDLE) {
    if (WatchEntry(&HookShared.leaveWatch[i], x, y))
      FreeEntry(i);
    else
      i++;
  }
}
