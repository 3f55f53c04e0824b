// Keeping the float lists in place (HK_SENDMSG): when any other top-level
// window is restacked, the float-on-top group is put back on top and the
// float-at-the-bottom group back at the bottom, through UM_SET_ZORDER to
// QUENVALE. Restacking of the float windows themselves is ignored, so the
// hook's own requests do not feed back.
#include "hook_state.h"

static BOOL InArray(const HWND* windows, HWND hwnd) {
  for (LONG i = 1; i < FLOAT_WINDOWS_CAPACITY && windows[i] != NULLHANDLE; i++)
    if (windows[i] == hwnd) return TRUE;
  return FALSE;
}

// Each window goes behind the one before it, the first behind element 0.
static void RestackGroup(const HWND* windows) {
  for (LONG i = 1; i < FLOAT_WINDOWS_CAPACITY && windows[i] != NULLHANDLE; i++)
    WinPostMsg(HookClient, UM_SET_ZORDER, MPFROMHWND(windows[i]), MPFROMHWND(windows[i - 1]));
}

void EXPENTRY RestackHook(HAB hab, PSMHSTRUCT psmh, BOOL fInterTask) {
  (void)hab;
  (void)fInterTask;
  if (HookClient == NULLHANDLE || HookShared.suspend || psmh->msg != WM_WINDOWPOSCHANGED) return;
  PSWP swp = (PSWP)psmh->mp1;
  if (swp == NULL || !(swp->fl & (SWP_ZORDER | SWP_ACTIVATE))) return;
  HWND hwnd = psmh->hwnd;
  if (InArray(HookShared.floatTop, hwnd) || InArray(HookShared.floatBottom, hwnd)) return;
  RestackGroup(HookShared.floatTop);
  RestackGroup(HookShared.floatBottom);
}
