// The selector's state and the handling shared by the Window List and
// Objects pages.
#include "selector.h"

#include "notebook.h"

BYTE EditTriggerState = 0;
ULONG WindowListPosition = CORNER_UPPER_LEFT;
ULONG ObjectsPosition = CORNER_UPPER_LEFT;
BOOL WindowListRefreshing = FALSE;
BOOL ObjectsRefreshing = FALSE;

// The trigger check boxes in the order the refresh sets them.
static const struct {
  ULONG id;
  BYTE bit;
} TriggerBoxes[] = {
    {ID_TRIGGER_BUTTON1, TS_BUTTON1}, {ID_TRIGGER_BUTTON2, TS_BUTTON2}, {ID_TRIGGER_BUTTON3, TS_BUTTON3},
    {ID_TRIGGER_ALT, TS_ALT},         {ID_TRIGGER_CTRL, TS_CTRL},       {ID_TRIGGER_SHIFT, TS_SHIFT},
};

BYTE TriggerBit(ULONG id) {
  for (const auto& box : TriggerBoxes)
    if (box.id == id) return box.bit;
  return 0;
}

void SetTriggerBoxes(HWND page) {
  for (const auto& box : TriggerBoxes)
    WinSendDlgItemMsg(page, box.id, BM_SETCHECK, MPFROMSHORT((EditTriggerState & box.bit) != 0), 0);
}

static BOOL IsPositionButton(ULONG id, BOOL withFloats) {
  if (PositionIndex(id) >= 0) return TRUE;
  return withFloats && (id == FloatTopId || id == FloatBottomId);
}

BOOL SelectorControl(HWND page, ULONG id, PULONG position, BOOL withFloats) {
  if (IsPositionButton(id, withFloats)) {
    // Auto radio buttons check themselves; only the position moves here.
    *position = id;
  } else if (BYTE bit = TriggerBit(id)) {
    ULONG check = LONGFROMMR(WinSendDlgItemMsg(page, id, BM_QUERYCHECK, 0, 0));
    EditTriggerState = (BYTE)((EditTriggerState & ~bit) | ((check & 1) ? bit : 0));
  } else {
    return FALSE;
  }
  WinSendMsg(page, UM_REFRESH, 0, 0);
  return TRUE;
}

void SelectorStart(HWND page) {
  WinSendDlgItemMsg(page, CORNER_UPPER_LEFT, BM_SETCHECK, MPFROMSHORT(1), 0);
  WinSendMsg(page, UM_REFRESH, 0, 0);
}
