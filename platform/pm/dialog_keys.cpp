// The dialog's keyboard: Tab and Backtab walk the tab items, the arrow keys
// walk the group, Enter presses the default button, Esc cancels, and a
// character (alone or with Alt) goes to the item whose mnemonic it is.
// Controls pass the keys they do not use to their owner, the dialog.
#include <cctype>

#include "pm/dialog.h"
#include "pm/messages.h"
#include "pm/window_manager.h"

namespace os2::pm {

namespace {

ULONG dialog_code(HWND hwnd) { return LONGFROMMR(send_message(hwnd, WM_QUERYDLGCODE, nullptr, nullptr)); }

HWND focus_item(HWND dialog) { return dialog_item_of(dialog, WinQueryFocus(HWND_DESKTOP)); }

void move_focus(HWND dialog, ULONG code, bool select_radio) {
  HWND next = enum_dialog_item(dialog, focus_item(dialog), code);
  if (!next) return;
  WinSetFocus(HWND_DESKTOP, next);
  // An auto radio button reached by the cursor keys selects itself, as in PM.
  if (select_radio && (dialog_code(next) & DLGC_RADIOBUTTON)) {
    ULONG style = WinQueryWindowULong(next, QWL_STYLE);
    if ((style & BS_PRIMARYSTYLES) == BS_AUTORADIOBUTTON && !(style & BS_NOCURSORSELECT))
      send_message(next, BM_CLICK, MPFROMSHORT(TRUE), nullptr);
  }
}

// The push button Enter presses: the focused one, else the default one.
HWND default_button(HWND dialog) {
  HWND focus = focus_item(dialog);
  if (focus && (dialog_code(focus) & DLGC_PUSHBUTTON)) return focus;
  std::vector<HWND> kids;
  {
    std::lock_guard guard(wm().lock());
    if (WindowPtr d = wm().find_ours(dialog)) kids = d->children;
  }
  for (HWND kid : kids)
    if ((dialog_code(kid) & DLGC_DEFAULT) && WinIsWindowEnabled(kid)) return kid;
  return 0;
}

bool press_default(HWND dialog) {
  HWND button = default_button(dialog);
  if (!button) return false;
  send_message(button, BM_CLICK, MPFROMSHORT(TRUE), nullptr);
  return true;
}

// The first item, from the focus on in tab order, whose mnemonic matches.
// A static text hands the focus to the item after it.
bool mnemonic(HWND dialog, USHORT character) {
  std::vector<HWND> kids;
  {
    std::lock_guard guard(wm().lock());
    if (WindowPtr d = wm().find_ours(dialog)) kids = d->children;
  }
  for (HWND kid : kids) {
    if (!WinIsWindowVisible(kid) || !WinIsWindowEnabled(kid)) continue;
    if (!send_message(kid, WM_MATCHMNEMONIC, MPFROMSHORT(character), nullptr)) continue;
    ULONG code = dialog_code(kid);
    if (code & DLGC_STATIC) {
      if (HWND next = enum_dialog_item(dialog, kid, EDI_NEXTTABITEM)) WinSetFocus(HWND_DESKTOP, next);
    } else if (code & DLGC_BUTTON) {
      if (!(code & DLGC_PUSHBUTTON)) WinSetFocus(HWND_DESKTOP, kid);
      send_message(kid, BM_CLICK, MPFROMSHORT(TRUE), nullptr);
    } else {
      WinSetFocus(HWND_DESKTOP, kid);
    }
    return true;
  }
  return false;
}

bool virtual_key(HWND dialog, USHORT flags, USHORT vk) {
  if (flags & (KC_CTRL | KC_ALT)) return false;
  switch (vk) {
    case VK_TAB: move_focus(dialog, (flags & KC_SHIFT) ? EDI_PREVTABITEM : EDI_NEXTTABITEM, false); return true;
    case VK_BACKTAB: move_focus(dialog, EDI_PREVTABITEM, false); return true;
    case VK_LEFT:
    case VK_UP: move_focus(dialog, EDI_PREVGROUPITEM, true); return true;
    case VK_RIGHT:
    case VK_DOWN: move_focus(dialog, EDI_NEXTGROUPITEM, true); return true;
    case VK_NEWLINE:
    case VK_ENTER: return press_default(dialog);
    case VK_ESC: post_message(dialog, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE)); return true;
    default: return false;
  }
}

}  // namespace

bool dialog_key(HWND dialog, USHORT flags, USHORT character, USHORT vk) {
  if (flags & KC_KEYUP) return false;
  if ((flags & KC_VIRTUALKEY) && virtual_key(dialog, flags, vk)) return true;
  if ((flags & KC_CHAR) && !(flags & KC_CTRL) && character > ' ') return mnemonic(dialog, character);
  return false;
}

}  // namespace os2::pm
