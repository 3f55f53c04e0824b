// WM_CONTROL of the client window: the notebook's notifications. A page's
// dialog is loaded the first time its page is selected and refreshed on
// every later selection.
#include <string.h>

#include "frame_internal.h"

static void LoadPage(HWND notebook, ULONG pageId, PAGEENTRY* entry) {
  entry->hwndPage = WinLoadDlg(notebook, notebook, entry->pfnDlgProc, NULLHANDLE, entry->idDlg, NULL);
  // A page that failed to load stays empty; its next selection tries again.
  if (entry->hwndPage == NULLHANDLE) return;
  WinSetPresParam(entry->hwndPage, PP_FONTNAMESIZE, (ULONG)strlen(DialogFont) + 1, (PVOID)DialogFont);
  WinSendMsg(notebook, BKM_SETPAGEWINDOWHWND, MPFROMLONG(pageId), MPFROMHWND(entry->hwndPage));
  WinSetFocus(HWND_DESKTOP, notebook);
}

// The selection itself is never refused.
static MRESULT PageSelectPending(PPAGESELECTNOTIFY notify) {
  HWND notebook = notify->hwndBook;
  MPARAM page = MPFROMLONG(notify->ulPageIdNew);
  HWND window = (HWND)LONGFROMMR(WinSendMsg(notebook, BKM_QUERYPAGEWINDOWHWND, page, 0));
  PAGEENTRY* entry = (PAGEENTRY*)PVOIDFROMMR(WinSendMsg(notebook, BKM_QUERYPAGEDATA, page, 0));
  if (entry == NULL) return 0;
  if (window != NULLHANDLE)
    WinSendMsg(window, UM_REFRESH, 0, 0);
  else
    LoadPage(notebook, notify->ulPageIdNew, entry);
  return 0;
}

// mp2 holds the id of the page whose help is asked for.
static MRESULT NotebookHelp(HWND client, MPARAM mp2) {
  if (!HelpEnabled) return 0;
  HWND window = (HWND)LONGFROMMR(WinSendMsg(FrameNotebook(client), BKM_QUERYPAGEWINDOWHWND, mp2, 0));
  WinSendMsg(window, WM_HELP, 0, 0);
  return 0;
}

MRESULT FrameControl(HWND client, MPARAM mp1, MPARAM mp2) {
  if (SHORT1FROMMP(mp1) != ID_NOTEBOOK) return 0;
  switch (SHORT2FROMMP(mp1)) {
    case BKN_PAGESELECTEDPENDING: return PageSelectPending((PPAGESELECTNOTIFY)PVOIDFROMMP(mp2));
    case BKN_HELP: return NotebookHelp(client, mp2);
  }
  return 0;
}
