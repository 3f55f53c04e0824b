// Keeping the float lists in place (HK_SENDMSG), through UM_SET_ZORDER to
// QUENVALE. When any other top-level window is restacked, the float-on-top
// group is put back on top and the float-at-the-bottom group back at the
// bottom. When a float window itself is raised (a click, a pager, a corner)
// or a float-on-top one is lowered, its group is put back as well.
//
// The hook's own requests must not feed back, and a window manager may keep
// some windows (desktop icons, panels) where no request moves them. So a
// float window's group is restacked only when more showing windows from
// outside the group lie on its wrong side than the hook saw there last
// time: QUENVALE's requests only ever lessen that count.
#include "hook_state.h"

typedef struct _SEENSIDE {
  HWND hwnd;
  LONG intruders;  // showing windows outside the group on hwnd's wrong side
} SEENSIDE;

typedef struct _FLOATGROUP {
  HWND* windows;  // the shared array: element 0 is the hook's, then the group
  LONG wrongSide;  // QW_PREV: nothing may be above; QW_NEXT: nothing below
  SEENSIDE seen[FLOAT_WINDOWS_CAPACITY];  // by the window's index in the array
} FLOATGROUP;

static FLOATGROUP TopGroup = {HookShared.floatTop, QW_PREV, {}};
static FLOATGROUP BottomGroup = {HookShared.floatBottom, QW_NEXT, {}};

// The window's index in the group's array, 0 when it is not listed.
static LONG IndexIn(const HWND* windows, HWND hwnd) {
  for (LONG i = 1; i < FLOAT_WINDOWS_CAPACITY && windows[i] != NULLHANDLE; i++)
    if (windows[i] == hwnd) return i;
  return 0;
}

static BOOL Showing(HWND hwnd) {
  SWP swp;
  return WinQueryWindowPos(hwnd, &swp) && (swp.fl & SWP_SHOW) && !(swp.fl & SWP_MINIMIZE);
}

static LONG Intruders(const FLOATGROUP* group, HWND hwnd) {
  LONG n = 0;
  for (HWND w = WinQueryWindow(hwnd, group->wrongSide); w != NULLHANDLE; w = WinQueryWindow(w, group->wrongSide))
    if (!IndexIn(group->windows, w) && Showing(w)) n++;
  return n;
}

// Notes where the group's window at index i now lies; TRUE when it was
// moved the wrong way (for a window not seen before: when it is out of
// place at all).
static BOOL MovedAway(FLOATGROUP* group, LONG i, HWND hwnd) {
  SEENSIDE* seen = &group->seen[i];
  LONG before = seen->hwnd == hwnd ? seen->intruders : 0;
  seen->hwnd = hwnd;
  seen->intruders = Intruders(group, hwnd);
  return seen->intruders > before;
}

// Each window goes behind the one before it, the first behind element 0.
// Where each one lies now is what the hook saw last: the window system
// may report a request of QUENVALE's before it has carried it out, with
// the window still where it was, and that must not count as moved away.
static void RestackGroup(FLOATGROUP* group) {
  const HWND* windows = group->windows;
  for (LONG i = 1; i < FLOAT_WINDOWS_CAPACITY && windows[i] != NULLHANDLE; i++) {
    group->seen[i].hwnd = windows[i];
    group->seen[i].intruders = Intruders(group, windows[i]);
    WinPostMsg(HookClient, UM_SET_ZORDER, MPFROMHWND(windows[i]), MPFROMHWND(windows[i - 1]));
  }
}

// Puts a float window's group back when the window was moved the wrong
// way; FALSE when hwnd belongs to no float group.
static BOOL KeepOwnGroup(HWND hwnd) {
  FLOATGROUP* groups[2] = {&TopGroup, &BottomGroup};
  for (LONG g = 0; g < 2; g++) {
    LONG i = IndexIn(groups[g]->windows, hwnd);
    if (i == 0) continue;
    if (MovedAway(groups[g], i, hwnd)) RestackGroup(groups[g]);
    return TRUE;
  }
  return FALSE;
}

void EXPENTRY RestackHook(HAB hab, PSMHSTRUCT psmh, BOOL fInterTask) {
  (void)hab;
  (void)fInterTask;
  if (HookClient == NULLHANDLE || psmh->msg != WM_WINDOWPOSCHANGED) return;
  PSWP swp = (PSWP)psmh->mp1;
  if (swp == NULL || !(swp->fl & (SWP_ZORDER | SWP_ACTIVATE))) return;
  if (KeepOwnGroup(psmh->hwnd)) return;
  RestackGroup(&TopGroup);
  RestackGroup(&BottomGroup);
}
