// The Objects page (dialog 110): the selector and the object list whose
// items are the ObjectList of the chosen entry. The list box's own work
// (commands, keys, drag and drop, menu) is in objects_page_list_box.cpp and
// its neighbours.
#include "objects_page.h"

#include "list_box_routines.h"
#include "notebook.h"
#include "selector.h"

PCONFIGBLOCK ObjectsEntry(void) {
  POSITIONTABLES* tables = PositionTables(ObjectsPosition);
  if (tables == NULL) tables = PositionTables(CORNER_UPPER_LEFT);  // the selector sets no other value
  return &tables->objects[EditTriggerState & TS_MASK];
}

static MRESULT ObjectsRefresh(HWND page) {
  ObjectsRefreshing = TRUE;
  SetTriggerBoxes(page);
  HWND box = WinWindowFromID(page, ID_OBJECTLIST);
  WinEnableWindowUpdate(box, FALSE);
  LoadObjectList(page, ID_OBJECTLIST, ObjectsEntry());
  WinShowWindow(box, TRUE);
  ObjectsRefreshing = FALSE;
  return 0;
}

static MRESULT ObjectsControl(HWND page, MPARAM mp1) {
  // Besides the buttons' two codes this page takes code 5 too.
  USHORT code = SHORT2FROMMP(mp1);
  if (code != BN_CLICKED && code != BN_DBLCLICKED && code != 5) return 0;
  if (ObjectsRefreshing) return 0;  // caused by the page's own refresh
  SelectorControl(page, SHORT1FROMMP(mp1), &ObjectsPosition, FALSE);
  return 0;
}

static MRESULT ObjectsInit(HWND page) {
  SubclassObjectList(page);
  SelectorStart(page);
  return 0;
}

MRESULT EXPENTRY ObjectsPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG: return ObjectsInit(hwnd);
    case UM_REFRESH: return ObjectsRefresh(hwnd);
    case WM_CONTROL: return ObjectsControl(hwnd, mp1);
    case WM_HELP: return PageHelp(hwnd, "Objects");
    case WM_CHAR:
      if (SHORT2FROMMP(mp2) == VK_ESC) return 0;  // Escape would dismiss the page
      break;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
