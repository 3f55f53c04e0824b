// The main window's help: the help instance over QUENVALE.HLP and the
// routing of help requests. A request from inside a page goes to that
// page's panel; the Save, Reload and Clear buttons get theirs from the help
// table through default processing.
#include "frame_internal.h"
#include "status_line.h"

#define HELP_LIBRARY "QUENVALE.HLP"

HWND HelpInstance = NULLHANDLE;
BOOL HelpEnabled = FALSE;

static BOOL OpenHelp(HWND client) {
  HELPINIT init = {};
  // HELPINIT holds pointers, so on a 64-bit system it is larger than the
  // 44 bytes of the original 32-bit record: its size is sizeof.
  init.cb = sizeof(HELPINIT);
  init.phtHelpTable = PHELPTABLEFROMID(HELPTABLE_MAIN);
  init.pszHelpWindowTitle = (PSZ) "Quenvale";
  init.fShowPanelId = CMIC_HIDE_PANEL_ID;
  init.pszHelpLibraryName = (PSZ)HELP_LIBRARY;
  HelpInstance = WinCreateHelpInstance(Hab, &init);
  if (HelpInstance == NULLHANDLE || init.ulReturnCode != 0) return FALSE;
  return WinAssociateHelpInstance(HelpInstance, client);
}

void CreateNotebookHelp(HWND client) {
  HelpEnabled = OpenHelp(client);
  if (!HelpEnabled) StatusMessage("%d. Cannot find %s, help disabled.", HELP_LIBRARY);
}

MRESULT PageHelp(HWND page, PCSZ panel) {
  if (HelpEnabled)
    WinSendMsg(WinQueryHelpInstance(page), HM_DISPLAY_HELP, MPFROMP(panel), MPFROMSHORT(HM_PANELNAME));
  return 0;
}

// The page whose window holds the focus, or NULLHANDLE.
static HWND PageOfFocus(HWND client, HWND focus) {
  HWND notebook = FrameNotebook(client);
  if (focus == notebook) {
    ULONG top = LONGFROMMR(WinSendMsg(notebook, BKM_QUERYPAGEID, 0, MPFROM2SHORT(BKA_TOP, 0)));
    return (HWND)LONGFROMMR(WinSendMsg(notebook, BKM_QUERYPAGEWINDOWHWND, MPFROMLONG(top), 0));
  }
  for (const PAGEENTRY& entry : PageTable)
    if (entry.hwndPage != NULLHANDLE && WinIsChild(focus, entry.hwndPage)) return entry.hwndPage;
  return NULLHANDLE;
}

// The Help button takes no focus when clicked, so its request is routed by
// the focus that was there before.
MRESULT FrameHelp(HWND client, MPARAM mp1, MPARAM mp2) {
  if (!HelpEnabled) return WinDefWindowProc(client, WM_HELP, mp1, mp2);
  HWND focus = WinQueryFocus(HWND_DESKTOP);
  HWND page = PageOfFocus(client, focus);
  if (focus == FrameNotebook(client) || page != NULLHANDLE) {
    WinSendMsg(page, WM_HELP, mp1, mp2);
    return 0;
  }
  return WinDefWindowProc(client, WM_HELP, mp1, mp2);
}
