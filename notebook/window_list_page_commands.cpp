// The Window List page's commands (Add and Delete of substrings, Refresh of
// the switch-list box) and the subclasses that give the substring controls
// their keys.
#include <string>

#include "list_box_routines.h"
#include "notebook.h"
#include "window_list_page.h"

static PFNWP OldSubstringEntryProc;
static PFNWP OldSubstringListBoxProc;

void SubstringAdd(HWND page) {
  LONG length = WinQueryDlgItemTextLength(page, ID_SUBSTRING_ENTRY);
  if (length <= 0) return;
  std::string text((size_t)length + 1, '\0');
  WinQueryDlgItemText(page, ID_SUBSTRING_ENTRY, length + 1, text.data());
  if (text[0] == 0) return;
  // At the top: the newest substring comes first in the list.
  SHORT index = (SHORT)SHORT1FROMMR(
      WinSendDlgItemMsg(page, ID_SUBSTRING_LIST, LM_INSERTITEM, MPFROMSHORT(0), (MPARAM)text.c_str()));
  if (index == LIT_MEMERROR || index == LIT_ERROR) return;
  if (!ListToMultiString(page, ID_SUBSTRING_LIST, WindowListEntry().substrings)) {
    // Past the size limit or out of memory: the insertion is undone, and the
    // list and the entry field stay as they were.
    WinSendDlgItemMsg(page, ID_SUBSTRING_LIST, LM_DELETEITEM, MPFROMSHORT(index), 0);
    return;
  }
  WinSetDlgItemText(page, ID_SUBSTRING_ENTRY, "");
}

void SubstringDelete(HWND page) {
  SHORT selected =
      (SHORT)SHORT1FROMMR(WinSendDlgItemMsg(page, ID_SUBSTRING_LIST, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), 0));
  if (selected == LIT_NONE) return;
  std::string text = ListItemText(WinWindowFromID(page, ID_SUBSTRING_LIST), selected);
  WinSendDlgItemMsg(page, ID_SUBSTRING_LIST, LM_DELETEITEM, MPFROMSHORT(selected), 0);
  if (!ListToMultiString(page, ID_SUBSTRING_LIST, WindowListEntry().substrings)) {
    // The list could not be rebuilt and stays; so does its item.
    WinSendDlgItemMsg(page, ID_SUBSTRING_LIST, LM_INSERTITEM, MPFROMSHORT(selected), (MPARAM)text.c_str());
    WinSendDlgItemMsg(page, ID_SUBSTRING_LIST, LM_SELECTITEM, MPFROMSHORT(selected), MPFROMSHORT(TRUE));
  }
}

void RefreshSwitchList(HWND page) {
  HWND box = WinWindowFromID(page, ID_SWITCHLIST);
  WinEnableWindowUpdate(box, FALSE);
  WindowListRefreshing = TRUE;  // the reselection is no user edit
  FillSwitchListBox(page, ID_SWITCHLIST);
  WindowListRefreshing = FALSE;
  WinShowWindow(box, TRUE);
}

// Only the virtual-key field counts, as the keys arrive from the entry
// field and list box with or without KC_VIRTUALKEY.
static BOOL KeyDown(MPARAM mp1) { return (SHORT1FROMMP(mp1) & KC_KEYUP) == 0; }

static MRESULT CallOld(PFNWP old, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return old ? old(hwnd, msg, mp1, mp2) : WinDefWindowProc(hwnd, msg, mp1, mp2);
}

MRESULT EXPENTRY SubstringEntryProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_CHAR && KeyDown(mp1) && (SHORT2FROMMP(mp2) == VK_NEWLINE || SHORT2FROMMP(mp2) == VK_ENTER)) {
    WinSendMsg(PageTable[PAGE_WINDOWLIST].hwndPage, WM_COMMAND, MPFROMSHORT(ID_SUBSTRING_ADD), 0);
    return 0;
  }
  return CallOld(OldSubstringEntryProc, hwnd, msg, mp1, mp2);
}

MRESULT EXPENTRY SubstringListBoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_CHAR && KeyDown(mp1) && SHORT2FROMMP(mp2) == VK_DELETE) {
    WinSendMsg(PageTable[PAGE_WINDOWLIST].hwndPage, WM_COMMAND, MPFROMSHORT(ID_SUBSTRING_DELETE), 0);
    return 0;
  }
  return CallOld(OldSubstringListBoxProc, hwnd, msg, mp1, mp2);
}

void SubclassSubstringControls(HWND page) {
  OldSubstringEntryProc = WinSubclassWindow(WinWindowFromID(page, ID_SUBSTRING_ENTRY), SubstringEntryProc);
  OldSubstringListBoxProc = WinSubclassWindow(WinWindowFromID(page, ID_SUBSTRING_LIST), SubstringListBoxProc);
}
