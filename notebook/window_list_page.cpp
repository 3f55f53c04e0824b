// The Window List page (dialog 100): the selector, the window options, the
// switch-list box whose selection is the TitleList, and the substring list.
// Its commands and subclasses are in window_list_page_commands.cpp.
#include "window_list_page.h"

#include "actions.h"
#include "engine_state.h"
#include "list_box_routines.h"
#include "notebook.h"
#include "selector.h"

WINDOWLISTENTRY WindowListEntry(void) {
  if (FLOATLIST* floats = FloatList(WindowListPosition)) return {&floats->titles, &floats->substrings, &floats->options};
  POSITIONTABLES* tables = PositionTables(WindowListPosition);
  if (tables == NULL) tables = PositionTables(CORNER_UPPER_LEFT);  // the selector sets no other value
  BYTE state = EditTriggerState & TS_MASK;
  return {&tables->titles[state], &tables->substrings[state], &tables->options[state]};
}

static const struct {
  ULONG id;
  BYTE bit;
} OptionBoxes[] = {
    {ID_OPT_BRING_TO_POINTER, WO_TO_POINTER},
    {ID_OPT_MINIMIZE_ON_LEAVE, WO_MINIMIZE_ON_LEAVE},
    {ID_OPT_PUSH_BACK_ON_LEAVE, WO_PUSH_BACK_ON_LEAVE},
};

static BYTE OptionBit(ULONG id) {
  for (const auto& box : OptionBoxes)
    if (box.id == id) return box.bit;
  return 0;
}

// The float lists have no trigger state or options of their own: with one
// of them chosen the nine boxes are greyed, still showing their state.
static void EnableEntryBoxes(HWND page) {
  static const ULONG boxes[] = {ID_TRIGGER_BUTTON1, ID_TRIGGER_BUTTON2, ID_TRIGGER_BUTTON3,
                                ID_TRIGGER_ALT,     ID_TRIGGER_CTRL,    ID_TRIGGER_SHIFT,
                                ID_OPT_BRING_TO_POINTER, ID_OPT_MINIMIZE_ON_LEAVE, ID_OPT_PUSH_BACK_ON_LEAVE};
  static const ULONG floats[] = {ID_POS_FLOAT_TOP, ID_POS_FLOAT_BOTTOM};
  BOOL floatChosen = FALSE;
  for (ULONG id : floats)
    if (LONGFROMMR(WinSendDlgItemMsg(page, id, BM_QUERYCHECK, 0, 0)) & 1) floatChosen = TRUE;
  for (ULONG id : boxes) WinEnableWindow(WinWindowFromID(page, id), !floatChosen);
}

// One list box refilled or reselected, drawn once.
static void UpdateList(HWND page, ULONG id, void (*fill)(HWND, ULONG, const CONFIGBLOCK*), const CONFIGBLOCK* list) {
  HWND box = WinWindowFromID(page, id);
  WinEnableWindowUpdate(box, FALSE);
  fill(page, id, list);
  WinShowWindow(box, TRUE);
}

static MRESULT WindowListRefresh(HWND page) {
  WindowListRefreshing = TRUE;
  SetTriggerBoxes(page);
  WINDOWLISTENTRY entry = WindowListEntry();
  for (const auto& box : OptionBoxes)
    WinSendDlgItemMsg(page, box.id, BM_SETCHECK, MPFROMSHORT((*entry.options & box.bit) != 0), 0);
  UpdateList(page, ID_SWITCHLIST, SelectMatching, entry.titles);
  UpdateList(page, ID_SUBSTRING_LIST, MultiStringToList, entry.substrings);
  WindowListRefreshing = FALSE;
  EnableEntryBoxes(page);
  return 0;
}

static void OptionChanged(HWND page, ULONG id, BYTE bit) {
  ULONG check = LONGFROMMR(WinSendDlgItemMsg(page, id, BM_QUERYCHECK, 0, 0));
  PBYTE options = WindowListEntry().options;
  *options = (BYTE)((*options & ~bit) | ((check & 1) ? bit : 0));
}

// The float lists act at once: the engine applies a float list only on
// its own events otherwise.
static void ApplyChosenFloatList(void) {
  if (WindowListPosition == FloatTopId)
    ApplyFloatList(&FloatList(FloatTopId)->titles, &FloatList(FloatTopId)->substrings, FloatTopWindows);
  else if (WindowListPosition == FloatBottomId)
    ApplyFloatList(&FloatList(FloatBottomId)->titles, &FloatList(FloatBottomId)->substrings, FloatBottomWindows);
}

static void TitleSelectionChanged(HWND page) {
  WINDOWLISTENTRY entry = WindowListEntry();
  if (!SelectionToMultiString(page, ID_SWITCHLIST, entry.titles)) {
    // Too long or no memory: the TitleList stays, and the box shows it again.
    WindowListRefreshing = TRUE;
    UpdateList(page, ID_SWITCHLIST, SelectMatching, entry.titles);
    WindowListRefreshing = FALSE;
    return;
  }
  ApplyChosenFloatList();
}

static MRESULT WindowListControl(HWND page, MPARAM mp1) {
  if (WindowListRefreshing) return 0;  // caused by the page's own refresh
  ULONG id = SHORT1FROMMP(mp1);
  USHORT code = SHORT2FROMMP(mp1);
  if (code == BN_CLICKED || code == BN_DBLCLICKED) {
    if (SelectorControl(page, id, &WindowListPosition, TRUE)) return 0;
    if (BYTE bit = OptionBit(id)) OptionChanged(page, id, bit);  // no refresh follows
  }
  if (id == ID_SWITCHLIST && (code == LN_SELECT || code == LN_ENTER)) TitleSelectionChanged(page);
  return 0;
}

static MRESULT WindowListCommand(HWND page, MPARAM mp1) {
  switch (SHORT1FROMMP(mp1)) {
    case ID_SUBSTRING_ADD: SubstringAdd(page); break;
    case ID_SUBSTRING_DELETE: SubstringDelete(page); break;
    case ID_REFRESH_SWITCHLIST: RefreshSwitchList(page); break;
  }
  return 0;  // other commands are taken without effect
}

static MRESULT WindowListInit(HWND page) {
  SubclassSubstringControls(page);
  RefreshSwitchList(page);
  SelectorStart(page);
  return 0;
}

MRESULT EXPENTRY WindowListPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG: return WindowListInit(hwnd);
    case UM_REFRESH: return WindowListRefresh(hwnd);
    case WM_CONTROL: return WindowListControl(hwnd, mp1);
    case WM_COMMAND: return WindowListCommand(hwnd, mp1);
    case WM_HELP: return PageHelp(hwnd, "WindowList");
    case WM_CHAR:
      if (SHORT2FROMMP(mp2) == VK_ESC) return 0;  // Escape would dismiss the page
      break;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
