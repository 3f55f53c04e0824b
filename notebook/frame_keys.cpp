// WM_CHAR of the client window: its own keyboard interface for its five
// children (the notebook and the four buttons), which are not in a dialog.
// Tab and the arrows move the focus through the dialog order; a character
// clicks every button whose mnemonic it is.
#include "frame_internal.h"

// Enough for the five children; guards the walk should the order not close.
#define MAX_TAB_ITEMS 64

// The child of the client that holds (or is) the focus window.
static HWND FocusChild(HWND client) {
  HWND focus = WinQueryFocus(HWND_DESKTOP);
  while (focus != NULLHANDLE) {
    HWND parent = WinQueryWindow(focus, QW_PARENT);
    if (parent == client) return focus;
    focus = parent;
  }
  return NULLHANDLE;
}

static void MoveFocus(HWND client, USHORT vkey) {
  ULONG code;
  switch (vkey) {
    case VK_TAB: code = EDI_NEXTTABITEM; break;
    case VK_BACKTAB: code = EDI_PREVTABITEM; break;
    case VK_LEFT:
    case VK_UP: code = EDI_PREVGROUPITEM; break;
    case VK_RIGHT:
    case VK_DOWN: code = EDI_NEXTGROUPITEM; break;
    default: return;
  }
  HWND next = WinEnumDlgItem(client, FocusChild(client), code);
  if (next != NULLHANDLE) WinSetFocus(HWND_DESKTOP, next);
}

// The walk does not stop at the first match.
static void ClickMnemonic(HWND client, USHORT chr) {
  HWND first = WinEnumDlgItem(client, NULLHANDLE, EDI_FIRSTTABITEM);
  HWND item = first;
  for (int i = 0; item != NULLHANDLE && i < MAX_TAB_ITEMS; i++) {
    if (WinSendMsg(item, WM_MATCHMNEMONIC, MPFROMSHORT(chr), 0)) WinSendMsg(item, BM_CLICK, MPFROMSHORT(FALSE), 0);
    item = WinEnumDlgItem(client, item, EDI_NEXTTABITEM);
    if (item == first) break;
  }
}

MRESULT FrameChar(HWND client, MPARAM mp1, MPARAM mp2) {
  USHORT flags = SHORT1FROMMP(mp1);
  if (flags & KC_KEYUP) return WinDefWindowProc(client, WM_CHAR, mp1, mp2);
  if (flags & KC_VIRTUALKEY)
    MoveFocus(client, SHORT2FROMMP(mp2));
  else if (flags & KC_CHAR)
    ClickMnemonic(client, SHORT1FROMMP(mp2));
  return WinDefWindowProc(client, WM_CHAR, mp1, mp2);
}
