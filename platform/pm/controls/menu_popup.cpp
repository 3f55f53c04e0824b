// Menu mode: WinPopupMenu shows a menu in a pop-up window of its own (a
// top-level window, so the menu is not clipped by the window it belongs
// to) with its top-left corner at the given point of the parent window.
// While it is up an input hook sends it every key and every pointer event
// over it; a button pressed anywhere else dismisses it. A choice hides the
// pop-up, sends WM_MENUEND to the owner and posts the item's WM_COMMAND.
#include <algorithm>
#include <cctype>
#include <mutex>

#include "pm/controls/menu.h"
#include "pm/hooks.h"
#include "pm/messages.h"

namespace os2::pm::controls::menu {

namespace {

constexpr PCSZ kPopupClass = "QvMenuPopup";
constexpr ULONG kEndMenu = WM_USER - 1;  // posted to the pop-up: dismiss (a click outside)

struct Active {
  std::mutex mutex;
  HWND menu = 0;   // the menu that is up, 0 when none
  HWND popup = 0;
  HWND anchor = 0;  // the button that opened it, whose double click goes through
};

Active& active() {
  static auto* const a = new Active();
  return *a;
}

HWND menu_of(HWND popup) { return WinQueryWindowULong(popup, QWL_USER); }

bool is_button_down(ULONG msg) {
  return msg == WM_BUTTON1DOWN || msg == WM_BUTTON2DOWN || msg == WM_BUTTON3DOWN || msg == WM_BUTTON1DBLCLK ||
         msg == WM_BUTTON2DBLCLK || msg == WM_BUTTON3DBLCLK;
}

// Takes the pointer and the keyboard while a menu is up.
BOOL input_hook(HAB, PQMSG q, ULONG) {
  HWND popup, anchor;
  {
    std::lock_guard lock(active().mutex);
    popup = active().popup;
    anchor = active().anchor;
  }
  if (!popup) return FALSE;
  if (!WinIsWindow(0, popup)) {  // its menu went without ending menu mode
    forget_menu(menu_of(popup));
    return FALSE;
  }
  if (q->msg == WM_CHAR) {
    WinPostMsg(popup, WM_CHAR, q->mp1, q->mp2);
    return TRUE;
  }
  if (!is_pointer_message(q->msg)) return FALSE;
  POINTL p = q->ptl;
  WinMapWindowPoints(HWND_DESKTOP, popup, &p, 1);
  RECTL r;
  WinQueryWindowRect(popup, &r);
  if (p.x >= r.xLeft && p.x < r.xRight && p.y >= r.yBottom && p.y < r.yTop) {
    WinPostMsg(popup, q->msg, MPFROM2SHORT(p.x, p.y), q->mp2);
  } else if (is_button_down(q->msg)) {
    WinPostMsg(popup, kEndMenu, nullptr, nullptr);
    // A double click on the system-menu button still closes its window.
    if (q->msg == WM_BUTTON1DBLCLK && anchor && q->hwnd == anchor) return FALSE;
  }
  return TRUE;
}

void install_hook_once() {
  static std::once_flag once;
  std::call_once(once, [] { set_layer_input_hook(input_hook); });
}

void set_highlight(MenuState& s, int index) {
  if (s.highlight == index) return;
  s.highlight = index;
  if (s.popup) WinInvalidateRect(s.popup, nullptr, FALSE);
}

bool button_selects(ULONG flags, ULONG msg) {
  ULONG any = PU_MOUSEBUTTON1 | PU_MOUSEBUTTON2 | PU_MOUSEBUTTON3;
  if (!(flags & any)) flags |= PU_MOUSEBUTTON1;
  switch (msg) {
    case WM_BUTTON1UP: return flags & PU_MOUSEBUTTON1;
    case WM_BUTTON2UP: return flags & PU_MOUSEBUTTON2;
    case WM_BUTTON3UP: return flags & PU_MOUSEBUTTON3;
    default: return false;
  }
}

MRESULT pointer(HWND popup, ULONG msg, MPARAM mp1) {
  HWND menu = menu_of(popup);
  auto s = states().find(menu);
  if (!s) return MRFROMLONG(TRUE);
  gpi::Point p{static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1))};
  int index = item_at(layout_of(menu, *s), p);
  bool choosable = index >= 0 && can_choose(s->items[index]);
  set_highlight(*s, choosable ? index : -1);
  if (choosable && button_selects(s->popup_flags, msg)) end_menu_mode(menu, index, true);
  return MRFROMLONG(TRUE);
}

// The next item from `from` in the direction that is not a separator.
int step(const MenuState& s, int from, int direction) {
  int n = static_cast<int>(s.items.size());
  for (int k = 1; k <= n; ++k) {
    int i = ((from + direction * k) % n + n) % n;
    if (!is_separator(s.items[i])) return i;
  }
  return -1;
}

int mnemonic_item(const MenuState& s, USHORT character) {
  for (size_t i = 0; i < s.items.size(); ++i)
    if (can_choose(s.items[i]) && matches_mnemonic(s.items[i].text, character)) return static_cast<int>(i);
  return -1;
}

MRESULT key(HWND popup, MPARAM mp1, MPARAM mp2) {
  HWND menu = menu_of(popup);
  auto s = states().find(menu);
  USHORT flags = SHORT1FROMMP(mp1), character = SHORT1FROMMP(mp2), vk = SHORT2FROMMP(mp2);
  if (!s || (flags & KC_KEYUP)) return MRFROMLONG(TRUE);
  bool virtual_key = flags & KC_VIRTUALKEY;
  if (virtual_key && vk == VK_ESC) return end_menu_mode(menu, -1, false), MRFROMLONG(TRUE);
  if (!(s->popup_flags & PU_KEYBOARD) || s->items.empty()) return MRFROMLONG(TRUE);
  int n = static_cast<int>(s->items.size());
  if (virtual_key && vk == VK_DOWN) set_highlight(*s, step(*s, s->highlight < 0 ? -1 : s->highlight, 1));
  else if (virtual_key && vk == VK_UP) set_highlight(*s, step(*s, s->highlight < 0 ? n : s->highlight, -1));
  else if (virtual_key && vk == VK_HOME) set_highlight(*s, step(*s, -1, 1));
  else if (virtual_key && vk == VK_END) set_highlight(*s, step(*s, n, -1));
  else if (virtual_key && (vk == VK_ENTER || vk == VK_NEWLINE)) {
    if (s->highlight >= 0 && can_choose(s->items[s->highlight])) end_menu_mode(menu, s->highlight, false);
  } else if ((flags & KC_CHAR) && !(flags & (KC_CTRL | KC_ALT))) {
    int index = mnemonic_item(*s, character);
    if (index >= 0) end_menu_mode(menu, index, false);
  }
  return MRFROMLONG(TRUE);
}

MRESULT EXPENTRY popup_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (is_pointer_message(msg)) return pointer(hwnd, msg, mp1);
  switch (msg) {
    case WM_PAINT: paint(hwnd, menu_of(hwnd)); return nullptr;
    case WM_CHAR: return key(hwnd, mp1, mp2);
    case kEndMenu: end_menu_mode(menu_of(hwnd), -1, false); return nullptr;
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

HWND popup_for(HWND menu, MenuState& s) {
  if (s.popup && WinIsWindow(0, s.popup)) return s.popup;
  static std::once_flag registered;
  std::call_once(registered, [] { WinRegisterClass(0, kPopupClass, popup_proc, CS_SYNCPAINT, 4); });
  s.popup = WinCreateWindow(HWND_DESKTOP, kPopupClass, "", WS_SAVEBITS, 0, 0, 1, 1, menu, HWND_TOP, 0, nullptr,
                            nullptr);
  if (s.popup) WinSetWindowULong(s.popup, QWL_USER, menu);
  return s.popup;
}

// Where the pop-up goes on the desktop: the point is its top-left corner
// (or the chosen item's, with PU_POSITIONONITEM), kept on the screen when asked.
POINTL place(HWND parent, HWND menu, const MenuState& s, LONG x, LONG y, LONG item, ULONG flags) {
  Layout l = layout_of(menu, s);
  POINTL at{x, y};
  WinMapWindowPoints(parent, HWND_DESKTOP, &at, 1);
  POINTL corner{at.x, at.y - l.height};
  if (flags & PU_POSITIONONITEM) {
    RECTL r;
    if (WinSendMsg(menu, MM_QUERYITEMRECT, MPFROM2SHORT(item, FALSE), MPFROMP(&r)))
      corner = {at.x - r.xLeft, at.y - r.yTop};
  }
  LONG cx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), cy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
  if (flags & PU_HCONSTRAIN) corner.x = std::max(LONG{0}, std::min(corner.x, cx - l.width));
  if (flags & PU_VCONSTRAIN) corner.y = std::max(LONG{0}, std::min(corner.y, cy - l.height));
  return corner;
}

}  // namespace

void forget_menu(HWND menu) {
  std::lock_guard lock(active().mutex);
  if (active().menu == menu || !WinIsWindow(0, active().popup)) active().menu = active().popup = active().anchor = 0;
}

bool popup_is_up(HWND menu) {
  std::lock_guard lock(active().mutex);
  return active().menu == menu && menu;
}

void end_menu_mode(HWND menu, int chosen, bool by_pointer) {
  auto s = states().find(menu);
  {
    std::lock_guard lock(active().mutex);
    if (!s || active().menu != menu) return;
    active().menu = active().popup = active().anchor = 0;
  }
  WinShowWindow(s->popup, FALSE);
  HWND owner = s->owner;
  s->highlight = -1;
  if (!owner) return;
  send_message(owner, WM_MENUEND, MPFROMSHORT(WinQueryWindowUShort(menu, QWS_ID)), MPFROMHWND(menu));
  if (chosen < 0 || chosen >= static_cast<int>(s->items.size())) return;
  const Item& item = s->items[chosen];
  ULONG msg = (item.style & MIS_SYSCOMMAND) ? WM_SYSCOMMAND : (item.style & MIS_HELP) ? WM_HELP : WM_COMMAND;
  post_message(owner, msg, MPFROMSHORT(item.id), MPFROM2SHORT(CMDSRC_MENU, by_pointer));
}

bool start_menu_mode(HWND parent, HWND owner, HWND menu, MenuState& s, POINTL at, LONG item, ULONG flags,
                     HWND anchor) {
  HWND old;
  {
    std::lock_guard lock(active().mutex);
    old = active().menu;
  }
  if (old) end_menu_mode(old, -1, false);  // one menu is up at a time
  HWND popup = popup_for(menu, s);
  if (!popup) return false;
  s.owner = owner ? owner : WinQueryWindow(menu, QW_OWNER);
  s.popup_flags = flags;
  s.highlight = -1;
  if (flags & PU_SELECTITEM) WinSendMsg(menu, MM_SELECTITEM, MPFROM2SHORT(item, FALSE), nullptr);
  Layout l = layout_of(menu, s);
  POINTL corner = place(parent, menu, s, at.x, at.y, item, flags);
  install_hook_once();
  {
    std::lock_guard lock(active().mutex);
    active().menu = menu;
    active().popup = popup;
    active().anchor = anchor;
  }
  WinSetWindowPos(popup, HWND_TOP, corner.x, corner.y, l.width, l.height, SWP_MOVE | SWP_SIZE | SWP_ZORDER | SWP_SHOW);
  WinInvalidateRect(popup, nullptr, FALSE);
  return true;
}

void highlight_first(HWND menu) {
  auto s = states().find(menu);
  if (!s) return;
  for (size_t i = 0; i < s->items.size(); ++i)
    if (can_choose(s->items[i])) return set_highlight(*s, static_cast<int>(i));
}

}  // namespace os2::pm::controls::menu

extern "C" {

BOOL APIENTRY WinPopupMenu(HWND hwndParent, HWND hwndOwner, HWND hwndMenu, LONG x, LONG y, LONG idItem, ULONG fs) {
  using namespace os2::pm;
  return guarded(BOOL{FALSE}, [&]() -> BOOL {
    auto s = controls::menu::states().find(hwndMenu);
    if (!s || !WinIsWindow(0, hwndParent) || (hwndOwner && !WinIsWindow(0, hwndOwner)))
      return fail(PMERR_INVALID_HWND, FALSE);
    return controls::menu::start_menu_mode(hwndParent, hwndOwner, hwndMenu, *s, {x, y}, idItem, fs);
  });
}

}  // extern "C"
