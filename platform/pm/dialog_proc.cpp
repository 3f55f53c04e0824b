// WinDefDlgProc, the modal loop (WinProcessDlg, WinDlgBox) and
// WinDismissDlg. What WinDefDlgProc does not handle goes to the dialog
// frame's own procedure.
#include <cstring>

#include "gpi/canvas.h"
#include "pm/dialog.h"
#include "pm/dialog_state.h"
#include "pm/messages.h"
#include "pm/paint.h"
#include "pm/paint_raster.h"
#include "pm/pres_params.h"
#include "pm/window_manager.h"

namespace os2::pm {

namespace {

MRESULT pass_to_frame(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // A window with no recorded frame procedure still gets default handling.
  PFNWP frame_proc = dialog_frame_proc(hwnd);
  return frame_proc ? frame_proc(hwnd, msg, mp1, mp2) : WinDefWindowProc(hwnd, msg, mp1, mp2);
}

LONG background_color(HWND hwnd) {
  auto value = find_pres_param(hwnd, PP_BACKGROUNDCOLOR, true);
  // A value too short to hold a LONG counts as no colour, and the system dialog colour is used.
  // The bytes are copied out because they need not be aligned for a LONG.
  if (value && value->size() >= sizeof(LONG)) {
    LONG rgb;
    std::memcpy(&rgb, value->data(), sizeof rgb);
    return rgb;
  }
  return SYSCLR_DIALOGBACKGROUND;
}

// The dialog fills itself with its background; a dialog border gets a
// raised edge. The controls paint themselves.
void paint_dialog(HWND hwnd) {
  RECTL update;
  HPS hps = WinBeginPaint(hwnd, 0, &update);
  RECTL whole;
  WinQueryWindowRect(hwnd, &whole);
  WinFillRect(hps, &whole, background_color(hwnd));
  // The bevel is drawn straight onto the raster canvas, after the fill that would cover it.
  // Without such a canvas the edge is left out.
  auto ps = find_presentation_space(hps);
  gpi::Canvas* canvas = ps ? ps->canvas->raster() : nullptr;
  if (canvas && (WinQueryWindowULong(hwnd, QWL_STYLE) & FS_DLGBORDER))
    canvas->draw_bevel(gpi::rect_from(whole), raster_color(CLR_WHITE), raster_color(CLR_DARKGRAY), 2);
  WinEndPaint(hps);
}

// Dismissing only records the result and hides the window. The loop in WinProcessDlg sees the
// record and ends, and destroying the dialog is left to whoever made it.
void dismiss(HWND hwnd, ULONG result) {
  set_dismissal(hwnd, result);
  WinShowWindow(hwnd, FALSE);
}

MRESULT dialog_char(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  // mp1's low word holds the key flags; mp2 holds the character low and the virtual key high, as
  // deliver_key packs them.
  if (dialog_key(hwnd, SHORT1FROMMP(mp1), SHORT1FROMMP(mp2), SHORT2FROMMP(mp2))) return MRFROMLONG(TRUE);
  return pass_to_frame(hwnd, WM_CHAR, mp1, mp2);
}

void destroyed(HWND hwnd) {
  // The frame procedure must see WM_DESTROY before the dialog is forgotten, because pass_to_frame
  // finds it through that record.
  pass_to_frame(hwnd, WM_DESTROY, nullptr, nullptr);
  forget_dialog(hwnd);
}

}  // namespace

}  // namespace os2::pm

extern "C" {

MRESULT APIENTRY WinDefDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
  using namespace os2::pm;
  switch (msg) {
    // FALSE tells create_dialog that the focus was not set, so it goes to the first tab item.
    case WM_INITDLG: return MRFROMLONG(FALSE);
    // A command ends the dialog with its id, as in PM.
    case WM_COMMAND: dismiss(hwndDlg, SHORT1FROMMP(mp1)); return nullptr;
    // Closing becomes a posted cancel command, as Esc does, so the dialog procedure can handle
    // both in one place.
    case WM_CLOSE: post_message(hwndDlg, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE)); return nullptr;
    case WM_CHAR: return dialog_char(hwndDlg, mp1, mp2);
    case WM_PAINT: paint_dialog(hwndDlg); return nullptr;
    case WM_ERASEBACKGROUND: return MRFROMLONG(TRUE);
    case WM_DESTROY: destroyed(hwndDlg); return nullptr;
    default: return pass_to_frame(hwndDlg, msg, mp1, mp2);
  }
}

BOOL APIENTRY WinDismissDlg(HWND hwndDlg, ULONG usResult) {
  using namespace os2::pm;
  if (!is_dialog(hwndDlg)) return fail(PMERR_INVALID_HWND, FALSE);
  dismiss(hwndDlg, usResult);
  return TRUE;
}

ULONG APIENTRY WinProcessDlg(HWND hwndDlg) {
  using namespace os2::pm;
  return guarded(ULONG{DID_ERROR}, [&]() -> ULONG {
    if (!is_dialog(hwndDlg)) return fail(PMERR_INVALID_HWND, ULONG{DID_ERROR});
    // The owner's earlier state is kept so that one already disabled is not enabled at the end.
    HWND owner = WinQueryWindow(hwndDlg, QW_OWNER);
    // The owner takes no input while the dialog is up.
    bool owner_was_enabled = owner && owner != HWND_DESKTOP && WinIsWindowEnabled(owner);
    if (owner_was_enabled) WinEnableWindow(owner, FALSE);
    // The dialog may have been dismissed already, for example during WM_INITDLG. It is then not
    // shown again, the loop is skipped and the recorded result is returned.
    if (!dialog_dismissal(hwndDlg).dismissed) {
      WinShowWindow(hwndDlg, TRUE);
      // Focus already on an item, perhaps chosen in WM_INITDLG, is kept.
      if (!dialog_item_of(hwndDlg, WinQueryFocus(HWND_DESKTOP)))
        if (HWND first = enum_dialog_item(hwndDlg, 0, EDI_FIRSTTABITEM)) WinSetFocus(HWND_DESKTOP, first);
    }
    HAB hab = WinQueryAnchorBlock(hwndDlg);
    QMSG qmsg;
    // The dismissal is set while a message is being dispatched, so it is tested again before
    // waiting for the next one.
    while (!dialog_dismissal(hwndDlg).dismissed) {
      if (!WinGetMsg(hab, &qmsg, 0, 0, 0)) {
        // WM_QUIT ends the dialog; the program's own loop still sees it.
        if (QueuePtr q = wm().queue_of_current_thread()) q->post(make_qmsg(0, WM_QUIT, nullptr, nullptr));
        set_dismissal(hwndDlg, DID_ERROR);
        break;
      }
      WinDispatchMsg(hab, &qmsg);
    }
    // The owner is enabled while the dialog still exists, before WinDlgBox destroys it, so it is
    // ready to take input again.
    if (owner_was_enabled) WinEnableWindow(owner, TRUE);
    return dialog_dismissal(hwndDlg).result;
  });
}

ULONG APIENTRY WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                         PVOID pCreateParams) {
  HWND dialog = WinLoadDlg(hwndParent, hwndOwner, pfnDlgProc, hmod, idDlg, pCreateParams);
  if (!dialog) return DID_ERROR;
  // The result is fetched before the window is destroyed, since WM_DESTROY handling in
  // WinDefDlgProc forgets the dialog.
  ULONG result = WinProcessDlg(dialog);
  WinDestroyWindow(dialog);
  return result;
}

}  // extern "C"
