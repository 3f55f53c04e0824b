// The Options page (dialog 120): the delay before a reached position acts,
// the corner margin, the two place options and the suspension of every
// place. All take effect as they change: Delay is read whenever a delay
// timer starts, and the margin and the place options are written straight
// into the variables the hook shares. Suspension is not saved.
#include "corner_config.h"
#include "frame_internal.h"
#include "suspend.h"

#define DELAY_MAX 10000
#define MARGIN_MAX 1000
// The control steps by 1; the extra 9 makes each arrow press move the
// delay by 10 ms.
#define DELAY_EXTRA_STEP 9

static void SetLimits(HWND page) {
  WinSendDlgItemMsg(page, ID_DELAY, SPBM_OVERRIDESETLIMITS, MPFROMLONG(DELAY_MAX), MPFROMLONG(0));
  WinSendDlgItemMsg(page, ID_MARGIN, SPBM_OVERRIDESETLIMITS, MPFROMLONG(MARGIN_MAX), MPFROMLONG(0));
}

// The margin lives in the hook's memory; until the hook has handed it out
// (or when it never did) there is none to show or change.
static LONG Margin(void) { return CornerConfig.CornerMargin != NULL ? *CornerConfig.CornerMargin : 0; }

static const struct {
  ULONG id;
  ULONG bit;
} PlaceOptionBoxes[] = {{ID_NOT_OVER_FULLSCREEN, PO_NOT_OVER_FULLSCREEN}, {ID_EVERY_MONITOR, PO_EVERY_MONITOR}};

static ULONG PlaceOptions(void) { return CornerConfig.PlaceOptions != NULL ? *CornerConfig.PlaceOptions : 0; }

static void SetCheck(HWND page, ULONG id, BOOL on) {
  WinSendDlgItemMsg(page, id, BM_SETCHECK, MPFROMSHORT(on ? 1 : 0), 0);
}

static BOOL Checked(HWND page, ULONG id) {
  return (LONGFROMMR(WinSendDlgItemMsg(page, id, BM_QUERYCHECK, 0, 0)) & 1) != 0;
}

static void ShowValues(HWND page) {
  WinSendDlgItemMsg(page, ID_DELAY, SPBM_SETCURRENTVALUE, MPFROMLONG(CornerConfig.Delay), 0);
  WinSendDlgItemMsg(page, ID_MARGIN, SPBM_SETCURRENTVALUE, MPFROMLONG(Margin()), 0);
  for (const auto& box : PlaceOptionBoxes) SetCheck(page, box.id, (PlaceOptions() & box.bit) != 0);
  SetCheck(page, ID_SUSPEND_PLACES, PlacesSuspended);
}

// One word store: the hook reads the options meanwhile.
static void PlaceOptionClicked(HWND page, ULONG id, ULONG bit) {
  if (CornerConfig.PlaceOptions == NULL) return;
  ULONG options = *CornerConfig.PlaceOptions & ~bit;
  *CornerConfig.PlaceOptions = Checked(page, id) ? options | bit : options;
}

static void CheckBoxClicked(HWND page, ULONG id) {
  if (id == ID_SUSPEND_PLACES) {
    SuspendPlaces(Checked(page, id));
    return;
  }
  for (const auto& box : PlaceOptionBoxes)
    if (box.id == id) PlaceOptionClicked(page, id, box.bit);
}

static void QueryDelay(HWND page) {
  WinSendDlgItemMsg(page, ID_DELAY, SPBM_QUERYVALUE, MPFROMP(&CornerConfig.Delay), 0);
}

static void DelayNotify(HWND page, USHORT code) {
  switch (code) {
    case SPBN_UPARROW:
    case SPBN_DOWNARROW: {
      QueryDelay(page);
      LONG step = code == SPBN_UPARROW ? DELAY_EXTRA_STEP : -DELAY_EXTRA_STEP;
      WinSendDlgItemMsg(page, ID_DELAY, SPBM_SETCURRENTVALUE, MPFROMLONG(CornerConfig.Delay + step), 0);
      break;
    }
    case SPBN_CHANGE: QueryDelay(page); break;
  }
}

static void MarginNotify(HWND page, USHORT code) {
  switch (code) {
    // A down arrow at 0 wraps the control round to its upper limit; the
    // margin holds that limit when the notice arrives, and one step up
    // wraps it back to 0.
    case SPBN_DOWNARROW:
      if (Margin() == MARGIN_MAX) WinSendDlgItemMsg(page, ID_MARGIN, SPBM_SPINUP, MPFROMLONG(1), 0);
      break;
    case SPBN_CHANGE: {
      LONG value = 0;
      WinSendDlgItemMsg(page, ID_MARGIN, SPBM_QUERYVALUE, MPFROMP(&value), 0);
      if (CornerConfig.CornerMargin != NULL)
        *CornerConfig.CornerMargin = (SHORT)value;  // one 16-bit store: the hook reads it meanwhile
      break;
    }
  }
}

static MRESULT OptionsControl(HWND page, MPARAM mp1) {
  USHORT code = SHORT2FROMMP(mp1);
  switch (SHORT1FROMMP(mp1)) {
    case ID_DELAY: DelayNotify(page, code); break;
    case ID_MARGIN: MarginNotify(page, code); break;
    default:
      if (code == BN_CLICKED || code == BN_DBLCLICKED) CheckBoxClicked(page, SHORT1FROMMP(mp1));
      break;
  }
  return 0;
}

MRESULT EXPENTRY OptionsPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      SetLimits(hwnd);
      ShowValues(hwnd);
      return 0;
    case UM_REFRESH: ShowValues(hwnd); return 0;
    case WM_CONTROL: return OptionsControl(hwnd, mp1);
    case WM_HELP: return PageHelp(hwnd, "Options");
    case WM_CHAR:
      // Escape would otherwise reach the default dialog handling, which
      // would dismiss (hide) the page.
      if (SHORT2FROMMP(mp2) == VK_ESC) return 0;
      break;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
