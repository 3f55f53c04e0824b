// WC_BUTTON: push buttons (default, help, system-command), check boxes and
// radio buttons, plain, automatic and three-state. A click (pointer, space,
// Enter on a push button, BM_CLICK or a mnemonic through the dialog) posts
// WM_COMMAND (WM_HELP for BS_HELP, WM_SYSCOMMAND for BS_SYSCOMMAND) to the
// owner for push buttons, and for the others changes the check state of
// the automatic kinds and sends WM_CONTROL BN_CLICKED.
#include <algorithm>
#include <cmath>

#include "pm/controls/control_support.h"
#include "pm/dialog.h"
#include "pm/messages.h"
#include "pm/paint_raster.h"

namespace os2::pm::controls {

namespace {

// Implements the button window class: button_proc routes each message to a helper, and the
// per-window state lives in a StateTable from WM_CREATE to WM_DESTROY. Pointer, keyboard and
// BM_CLICK input all end in click, which either posts a command through push or updates the check
// state and notifies the owner. The kind of button is read from the window style each time it is
// needed. State changes do not draw; they invalidate the window, and paint later draws from the
// state and the style.
struct ButtonState {
  USHORT check = 0;       // 0 unchecked, 1 checked, 2 indeterminate (three-state)
  bool hilite = false;    // drawn pressed
  bool tracking = false;  // button 1 went down here and is not up yet
};

// The table is allocated once and never freed, so no destructor takes it away at process exit
// while a window may still use it.
StateTable<ButtonState>& states() {
  static auto* const table = new StateTable<ButtonState>();
  return *table;
}

ULONG style_of(HWND hwnd) { return WinQueryWindowULong(hwnd, QWL_STYLE); }
ULONG kind_of(HWND hwnd) { return style_of(hwnd) & BS_PRIMARYSTYLES; }
// BS_USERBUTTON behaves as a push button throughout: in clicks, keys, dialog codes and painting.
bool is_push(HWND hwnd) { return kind_of(hwnd) == BS_PUSHBUTTON || kind_of(hwnd) == BS_USERBUTTON; }
bool is_radio(HWND hwnd) { return kind_of(hwnd) == BS_RADIOBUTTON || kind_of(hwnd) == BS_AUTORADIOBUTTON; }

void redraw(HWND hwnd) { WinInvalidateRect(hwnd, nullptr, FALSE); }

// Returns the previous check value, which is also the reply to BM_SETCHECK. Setting the same value
// again causes no repaint, and no owner is notified from here.
MRESULT set_check(HWND hwnd, USHORT check) {
  auto s = states().find(hwnd);
  if (!s) return nullptr;
  USHORT old = s->check;
  s->check = check;
  if (old != check) redraw(hwnd);
  return MRFROMLONG(old);
}

// Checking an automatic radio button unchecks the others of its group.
void check_radio_in_group(HWND hwnd) {
  HWND parent = WinQueryWindow(hwnd, QW_PARENT);
  for (HWND other : group_members(parent, hwnd)) {
    if (other == hwnd) continue;
    // Group members are recognised by their dialog code, so plain radio buttons are unchecked
    // along with the automatic ones, while other controls in the group are left alone. The change
    // goes by message because the state belongs to the other window.
    if (LONGFROMMR(send_message(other, WM_QUERYDLGCODE, nullptr, nullptr)) & DLGC_RADIOBUTTON)
      send_message(other, BM_SETCHECK, MPFROMSHORT(0), nullptr);
  }
  set_check(hwnd, 1);
}

// The message is posted, so this returns before the owner acts on it. BS_HELP wins when
// BS_SYSCOMMAND is set as well, and a button without an owner reports nothing.
void push(HWND hwnd, bool by_pointer) {
  HWND owner = WinQueryWindow(hwnd, QW_OWNER);
  if (!owner) return;
  ULONG style = style_of(hwnd);
  ULONG msg = (style & BS_HELP) ? WM_HELP : (style & BS_SYSCOMMAND) ? WM_SYSCOMMAND : WM_COMMAND;
  post_message(owner, msg, MPFROMSHORT(control_id(hwnd)), MPFROM2SHORT(CMDSRC_PUSHBUTTON, by_pointer));
}

// Disabled buttons ignore clicks from any source. The check state changes before BN_CLICKED is
// sent, so an owner that asks with BM_QUERYCHECK while handling it sees the new value. Kinds
// without a case here keep their state and just notify.
void click(HWND hwnd, bool by_pointer) {
  auto s = states().find(hwnd);
  if (!s || !WinIsWindowEnabled(hwnd)) return;
  switch (kind_of(hwnd)) {
    case BS_PUSHBUTTON:
    case BS_USERBUTTON: push(hwnd, by_pointer); return;
    case BS_AUTOCHECKBOX: set_check(hwnd, s->check ? 0 : 1); break;
    case BS_AUTORADIOBUTTON: check_radio_in_group(hwnd); break;
    // Cycles through the three states: 0 gives 1, 1 gives 2, and 2 gives (2 + 1) % 3 = 0.
    case BS_AUTO3STATE: set_check(hwnd, static_cast<USHORT>((s->check + 1) % 3)); break;
  }
  notify_owner(hwnd, BN_CLICKED);
}

void set_hilite(HWND hwnd, bool on) {
  auto s = states().find(hwnd);
  if (!s || s->hilite == on) return;
  s->hilite = on;
  redraw(hwnd);
}

// ---- Pointer and keys ------------------------------------------------------------

MRESULT button_down(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  auto s = states().find(hwnd);
  if (!s || !WinIsWindowEnabled(hwnd)) return WinDefWindowProc(hwnd, WM_BUTTON1DOWN, mp1, mp2);
  // BS_NOPOINTERFOCUS: a click leaves the focus where it was, so that a
  // Help button reports the help of the window that had it.
  if (!(style_of(hwnd) & BS_NOPOINTERFOCUS)) WinSetFocus(HWND_DESKTOP, hwnd);
  s->tracking = true;
  set_hilite(hwnd, true);
  // Default processing still runs for the press, but its result is dropped: the button reports the
  // message as handled.
  WinDefWindowProc(hwnd, WM_BUTTON1DOWN, mp1, mp2);
  return MRFROMLONG(TRUE);
}

// Completes a press begun in button_down; a release without one returns FALSE. The highlight goes
// first, then the click counts only if the pointer is still inside, so dragging off the button
// cancels it.
MRESULT button_up(HWND hwnd, MPARAM mp1) {
  auto s = states().find(hwnd);
  if (!s || !s->tracking) return MRFROMLONG(FALSE);
  s->tracking = false;
  set_hilite(hwnd, false);
  RECTL r;
  WinQueryWindowRect(hwnd, &r);
  // Coordinates are signed: a release one pixel left of the window must read as -1, not 65535. The
  // right and top edges are exclusive, so in a window 80 wide x = 79 clicks and x = 80 does not.
  SHORT x = static_cast<SHORT>(SHORT1FROMMP(mp1)), y = static_cast<SHORT>(SHORT2FROMMP(mp1));
  if (x >= r.xLeft && x < r.xRight && y >= r.yBottom && y < r.yTop) click(hwnd, true);
  return MRFROMLONG(TRUE);
}

// For a push button the second press of a double click is an ordinary press, so rapid clicking
// loses none. The other kinds notify without starting to track, so the release that follows does
// nothing.
MRESULT double_click(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  if (is_push(hwnd)) return button_down(hwnd, mp1, mp2);
  if (WinIsWindowEnabled(hwnd)) notify_owner(hwnd, BN_DBLCLICKED);
  return MRFROMLONG(TRUE);
}

// Space shows the button pressed on key down and clicks on key up. Enter clicks at once on key
// down, for push buttons only; its key up just clears the highlight. Other keys, and combinations
// with Ctrl or Alt, go to the owner.
MRESULT key(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  USHORT flags = SHORT1FROMMP(mp1), character = SHORT1FROMMP(mp2), vk = SHORT2FROMMP(mp2);
  bool plain = !(flags & (KC_CTRL | KC_ALT));
  bool space = plain && (((flags & KC_VIRTUALKEY) && vk == VK_SPACE) || ((flags & KC_CHAR) && character == ' '));
  bool enter = plain && (flags & KC_VIRTUALKEY) && (vk == VK_ENTER || vk == VK_NEWLINE) && is_push(hwnd);
  if (!space && !enter) return pass_key_to_owner(hwnd, mp1, mp2);
  if (space && !(flags & KC_KEYUP)) set_hilite(hwnd, true);
  if (flags & KC_KEYUP) {
    set_hilite(hwnd, false);
    if (space) click(hwnd, false);
  } else if (enter) {
    click(hwnd, false);
  }
  return MRFROMLONG(TRUE);
}

ULONG dialog_code(HWND hwnd) {
  switch (kind_of(hwnd)) {
    case BS_PUSHBUTTON:
    case BS_USERBUTTON:
      return DLGC_BUTTON | DLGC_PUSHBUTTON | ((style_of(hwnd) & BS_DEFAULT) ? DLGC_DEFAULT : 0);
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    default: return DLGC_BUTTON | DLGC_CHECKBOX;
  }
}

// The style bit is the one record of being the default: dialog_code reports it and paint_push
// draws a thicker border for it.
void set_default(HWND hwnd, bool on) {
  ULONG style = style_of(hwnd);
  WinSetWindowULong(hwnd, QWL_STYLE, on ? style | BS_DEFAULT : style & ~BS_DEFAULT);
  redraw(hwnd);
}

// ---- Painting ----------------------------------------------------------------------

gpi::Rgb system(LONG index) { return raster_color(index); }

uint32_t text_flags(HWND hwnd) {
  return DT_MNEMONIC | DT_VCENTER | (WinIsWindowEnabled(hwnd) ? 0 : DT_HALFTONE);
}

// The border takes 2 pixels for a default button, else 1, and that space stays reserved under
// BS_NOBORDER. A default button of 80 by 24 has a face of 76 by 20 and a text box of 72 by 16.
// While pressed, the bevel colours swap and the text moves one pixel right and down, y growing
// upwards.
void paint_push(gpi::Canvas& c, HWND hwnd, const ButtonState& s, const gpi::Rect& box) {
  Colors colors = control_colors(hwnd);
  c.fill_rect(box, system(SYSCLR_BUTTONMIDDLE));
  int edge = (style_of(hwnd) & BS_DEFAULT) ? 2 : 1;
  if (!(style_of(hwnd) & BS_NOBORDER))
    for (int i = 0; i < edge; ++i) c.draw_rect_outline(box.inset(i), system(CLR_BLACK));
  gpi::Rect face = box.inset(edge);
  if (s.hilite) c.draw_bevel(face, system(CLR_DARKGRAY), system(CLR_WHITE), 1);
  else c.draw_bevel(face, system(CLR_WHITE), system(CLR_DARKGRAY), 2);
  int shift = s.hilite ? 1 : 0;
  gpi::Rect text_box = face.inset(2).translated(shift, -shift);
  draw_control_text(&c, hwnd, window_text(hwnd), text_box, colors.foreground, system(SYSCLR_BUTTONMIDDLE),
                    text_flags(hwnd) | DT_CENTER);
  if (has_focus(hwnd)) c.draw_focus_rect(face.inset(2));
}

void paint_check_mark(gpi::Canvas& c, const gpi::Rect& mark, USHORT check) {
  c.fill_rect(mark, system(CLR_WHITE));
  c.draw_rect_outline(mark, system(CLR_DARKGRAY));
  if (check == 2) c.fill_rect(mark.inset(3), system(CLR_PALEGRAY));
  if (check != 1) return;
  // For a 13 by 13 mark at the origin, x0 is 3 and y_mid is 6: the tick runs from (3,6) down to
  // (5,4) and up to (9,9), then again one pixel higher.
  int x0 = mark.left + 3, y_mid = mark.bottom + mark.height() / 2;
  for (int t = 0; t < 2; ++t) {  // a two-pixel tick
    c.draw_line({x0, y_mid + t}, {x0 + 2, y_mid - 2 + t}, system(CLR_BLACK));
    c.draw_line({x0 + 2, y_mid - 2 + t}, {mark.right - 4, mark.top - 4 + t}, system(CLR_BLACK));
  }
}

void paint_radio_mark(gpi::Canvas& c, const gpi::Rect& mark, USHORT check) {
  double r = mark.width() / 2.0, cx = mark.left + r, cy = mark.bottom + r;
  for (int y = mark.bottom; y < mark.top; ++y)
    for (int x = mark.left; x < mark.right; ++x) {
      // Distance is measured from the pixel's centre. For a mark 13 wide, r is 6.5: the ring lies
      // beyond 5.3 and the dot within about 2.95. Blending by r - d softens the rim, so a pixel at
      // distance 6 gets weight 127 of 255.
      double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      if (d > r) continue;
      gpi::Rgb color = d > r - 1.2 ? system(CLR_DARKGRAY) : (check && d < r / 2.2) ? system(CLR_BLACK) : system(CLR_WHITE);
      c.blend_pixel(x, y, color, static_cast<unsigned>(std::clamp(r - d, 0.0, 1.0) * 255));
    }
}

void paint_mark_button(gpi::Canvas& c, HWND hwnd, const ButtonState& s, const gpi::Rect& box) {
  Colors colors = control_colors(hwnd);
  c.fill_rect(box, colors.background);
  // The mark follows the font but never exceeds the box height: a line height of 16 gives 13, and
  // small fonts stop at 9 if the box allows it.
  int side = std::min(box.height(), std::max(9, control_line_height(hwnd) - 3));
  int bottom = box.bottom + (box.height() - side) / 2;
  gpi::Rect mark{box.left, bottom, box.left + side, bottom + side};
  if (is_radio(hwnd)) paint_radio_mark(c, mark, s.check);
  else paint_check_mark(c, mark, s.check);
  gpi::Rect text_box{mark.right + 4, box.bottom, box.right, box.top};
  auto drawn = draw_control_text(&c, hwnd, window_text(hwnd), text_box, colors.foreground, colors.background,
                                 text_flags(hwnd) | DT_LEFT);
  if (has_focus(hwnd)) {
    // The focus frame hugs the drawn text, clipped to its box, with one pixel of margin.
    gpi::Rect around = drawn.extent.intersected(text_box);
    c.draw_focus_rect({around.left - 1, around.bottom - 1, around.right + 1, around.top + 1});
  }
}

void paint(HWND hwnd) {
  // The scope opens before the checks, so WinBeginPaint and WinEndPaint bracket the message even
  // when nothing can be drawn.
  PaintScope scope(hwnd);
  auto s = states().find(hwnd);
  if (!scope.canvas() || !s) return;
  if (is_push(hwnd)) paint_push(*scope.canvas(), hwnd, *s, scope.bounds());
  else paint_mark_button(*scope.canvas(), hwnd, *s, scope.bounds());
}

MRESULT EXPENTRY button_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_CREATE: states().create(hwnd); return MRFROMLONG(FALSE);
    case WM_DESTROY: states().erase(hwnd); return nullptr;
    case WM_PAINT: paint(hwnd); return nullptr;
    case WM_BUTTON1DOWN: return button_down(hwnd, mp1, mp2);
    case WM_BUTTON1UP: return button_up(hwnd, mp1);
    case WM_BUTTON1DBLCLK: return double_click(hwnd, mp1, mp2);
    case WM_CHAR: return key(hwnd, mp1, mp2);
    // All three alter the look: the focus frame, the halftone text or the colours.
    case WM_SETFOCUS:
    case WM_ENABLE:
    case WM_PRESPARAMCHANGED: redraw(hwnd); return nullptr;
    case WM_QUERYDLGCODE: return MRFROMLONG(dialog_code(hwnd));
    case WM_MATCHMNEMONIC: return MRFROMLONG(matches_mnemonic(window_text(hwnd), SHORT1FROMMP(mp1)));
    case BM_CLICK: click(hwnd, false); return nullptr;
    case BM_QUERYCHECK: return MRFROMLONG(states().find(hwnd) ? states().find(hwnd)->check : 0);
    case BM_SETCHECK: return set_check(hwnd, SHORT1FROMMP(mp1));
    case BM_QUERYHILITE: return MRFROMLONG(states().find(hwnd) && states().find(hwnd)->hilite);
    case BM_SETHILITE: set_hilite(hwnd, SHORT1FROMMP(mp1) != 0); return MRFROMLONG(TRUE);
    case BM_SETDEFAULT: set_default(hwnd, SHORT1FROMMP(mp1) != 0); return MRFROMLONG(TRUE);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace

// Must run before a WC_BUTTON window can be created.
void register_button_class() { WinRegisterClass(0, WC_BUTTON, button_proc, CS_SYNCPAINT, 8); }

}  // namespace os2::pm::controls
