// The Objects page's object list box subclass: its commands (Add, Delete),
// its keys (Insert, Delete, Shift+F11), drag and drop, and its pop-up menu.
#include <string>
#include <vector>

#include "engine_state.h"
#include "list_box_routines.h"
#include "notebook.h"
#include "objects_page.h"

static PFNWP OldObjectListBoxProc;

// A deleted item, kept until its list is stored.
typedef struct _DELETEDITEM {
  SHORT index;
  std::string text;
  HOBJECT object;
} DELETEDITEM;

static DELETEDITEM TakeItem(HWND listBox, SHORT index) {
  DELETEDITEM item{index, ListItemText(listBox, index), 0};
  item.object = (HOBJECT)LONGFROMMR(WinSendMsg(listBox, LM_QUERYITEMHANDLE, MPFROMSHORT(index), 0));
  WinSendMsg(listBox, LM_DELETEITEM, MPFROMSHORT(index), 0);
  return item;
}

static void PutBack(HWND listBox, const std::vector<DELETEDITEM>& items) {
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    SHORT index = (SHORT)SHORT1FROMMR(
        WinSendMsg(listBox, LM_INSERTITEM, MPFROMSHORT(it->index), (MPARAM)it->text.c_str()));
    if (index < 0) continue;
    WinSendMsg(listBox, LM_SETITEMHANDLE, MPFROMSHORT(index), MPFROMLONG(it->object));
    WinSendMsg(listBox, LM_SELECTITEM, MPFROMSHORT(index), MPFROMSHORT(TRUE));
  }
}

void ObjectsDelete(HWND listBox) {
  // Single selection: at most one item goes. The bound keeps a list box that
  // would go on answering with a selection from holding the page here.
  std::vector<DELETEDITEM> deleted;
  SHORT count = (SHORT)SHORT1FROMMR(WinSendMsg(listBox, LM_QUERYITEMCOUNT, 0, 0));
  for (int round = 0; round <= count; round++) {
    SHORT selected = (SHORT)SHORT1FROMMR(WinSendMsg(listBox, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), 0));
    if (selected == LIT_NONE) break;
    deleted.push_back(TakeItem(listBox, selected));
  }
  // Without memory for the new list the old one stays, and the box shows it.
  if (!StoreObjectList(listBox, ObjectsEntry())) PutBack(listBox, deleted);
}

// The menu is loaded at the first request and kept: it belongs to the list
// box (WinLoadMenu with the list box as frame) and goes with it. A menu
// whose owner is no longer this list box (a page made anew) is loaded again.
static HWND ObjectsMenu(HWND listBox) {
  static HWND menu = NULLHANDLE;
  if (menu == NULLHANDLE || !WinIsWindow(Hab, menu) || WinQueryWindow(menu, QW_OWNER) != listBox)
    menu = WinLoadMenu(listBox, NULLHANDLE, MENU_OBJECTS);
  return menu;
}

void ObjectsContextMenu(HWND listBox, MPARAM mp1, MPARAM mp2) {
  LONG x = 10, y = 10;  // a request from the keyboard
  if (SHORT2FROMMP(mp2) != 1) {
    x = (SHORT)SHORT1FROMMP(mp1);
    y = (SHORT)SHORT2FROMMP(mp1);
  }
  HWND menu = ObjectsMenu(listBox);
  if (menu == NULLHANDLE) return;
  WinPopupMenu(listBox, listBox, menu, x, y, 0, PU_HCONSTRAIN | PU_VCONSTRAIN | PU_MOUSEBUTTON1 | PU_KEYBOARD);
}

static void ObjectListKey(HWND listBox, MPARAM mp1, MPARAM mp2) {
  USHORT flags = SHORT1FROMMP(mp1);
  if ((flags & KC_KEYUP) || !(flags & KC_VIRTUALKEY)) return;
  switch (SHORT2FROMMP(mp2)) {
    case VK_INSERT: WinSendMsg(listBox, WM_COMMAND, MPFROMSHORT(CMD_OBJECT_ADD), 0); break;
    case VK_DELETE: WinSendMsg(listBox, WM_COMMAND, MPFROMSHORT(CMD_OBJECT_DELETE), 0); break;
    case VK_F11:
      if (flags & KC_SHIFT) WinSendMsg(listBox, WM_CONTEXTMENU, 0, MPFROM2SHORT(0, 1));
      break;
  }
}

static MRESULT ObjectListCommand(HWND listBox, MPARAM mp1) {
  switch (SHORT1FROMMP(mp1)) {
    case CMD_OBJECT_ADD: ObjectsAdd(listBox); break;
    case CMD_OBJECT_DELETE: ObjectsDelete(listBox); break;
  }
  return 0;  // no command goes on to the list box
}

static MRESULT CallOld(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return OldObjectListBoxProc ? OldObjectListBoxProc(hwnd, msg, mp1, mp2) : WinDefWindowProc(hwnd, msg, mp1, mp2);
}

MRESULT EXPENTRY ObjectListBoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_COMMAND: return ObjectListCommand(hwnd, mp1);
    case WM_CHAR: ObjectListKey(hwnd, mp1, mp2); break;  // the key goes on in every case
    case DM_DRAGOVER: return ObjectsDragOver((PDRAGINFO)mp1);
    case DM_DROP: ObjectsDrop(hwnd, (PDRAGINFO)mp1); return 0;
    case WM_CONTEXTMENU: ObjectsContextMenu(hwnd, mp1, mp2); return 0;
  }
  return CallOld(hwnd, msg, mp1, mp2);
}

void SubclassObjectList(HWND page) {
  OldObjectListBoxProc = WinSubclassWindow(WinWindowFromID(page, ID_OBJECTLIST), ObjectListBoxProc);
}
