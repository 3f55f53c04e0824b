// WC_ENTRYFIELD: one line of editable text. The text lives in an EditLine
// (limit 32 bytes until EM_SETTEXTLIMIT) and is mirrored into the window's
// text, so WinQueryWindowText reads it; WinSetWindowText reaches the field
// as WM_SETWINDOWPARAMS. The owner hears EN_CHANGE after every change of
// the text, EN_OVERFLOW when the limit refused or cut one, EN_SCROLL when
// the first shown character moves, and EN_SETFOCUS/EN_KILLFOCUS. Keys the
// field does not use go on to the owner, so a dialog sees Tab and Enter.
#include <algorithm>
#include <utility>

#include "pm/controls/control_support.h"
#include "pm/controls/edit_keys.h"
#include "pm/controls/edit_view.h"
#include "pm/paint_raster.h"

namespace os2::pm::controls {

namespace {

// ES_MARGIN's border, drawn around the text rectangle the window was given.
constexpr int kMargin = 3;

struct EntryFieldState {
  EditLine line;          // text, cursor and selection
  size_t first = 0;       // first shown character (EM_QUERYFIRSTCHAR), a byte offset
  bool changed = false;   // the text changed since EM_QUERYCHANGED last asked
  bool dragging = false;  // button 1 went down here: pointer moves select
  bool clicked = false;   // the focus comes by a click, which places the cursor itself
};

StateTable<EntryFieldState>& states() {
  static auto* const table = new StateTable<EntryFieldState>();
  return *table;
}

ULONG style_of(HWND hwnd) { return WinQueryWindowULong(hwnd, QWL_STYLE); }
bool read_only(HWND hwnd) { return style_of(hwnd) & ES_READONLY; }
void redraw(HWND hwnd) { WinInvalidateRect(hwnd, nullptr, FALSE); }

EditRules rules_of(HWND hwnd) { return {!read_only(hwnd), (style_of(hwnd) & ES_UNREADABLE) != 0, nullptr}; }

Align align_of(ULONG style) {
  if (style & ES_RIGHT) return Align::kRight;
  return (style & ES_CENTER) ? Align::kCenter : Align::kLeft;
}

gpi::Rect text_box(HWND hwnd) {
  RECTL r{};
  WinQueryWindowRect(hwnd, &r);
  gpi::Rect box = gpi::rect_from(r);
  if (style_of(hwnd) & ES_MARGIN) box = box.inset(kMargin);
  return {box.left + 1, box.bottom, box.right - 1, box.top};  // room for the cursor at either end
}

// Runs `use` on the field's view, or gives `fallback` when its font is missing.
template <typename T, typename Use>
T with_view(HWND hwnd, const EntryFieldState& s, T fallback, Use use) {
  auto font = window_font(hwnd);
  if (!font) return fallback;
  Masked masked = (style_of(hwnd) & ES_UNREADABLE) ? Masked::kYes : Masked::kNo;
  EditView view(*font, s.line, s.first, text_box(hwnd), align_of(style_of(hwnd)), masked);
  return use(view);
}

void set_first(HWND hwnd, EntryFieldState& s, size_t first) {
  first = s.line.clamp(first);
  if (first == s.first) return;
  s.first = first;
  redraw(hwnd);
  notify_owner(hwnd, EN_SCROLL);
}

void follow_cursor(HWND hwnd, EntryFieldState& s) {
  if (!(style_of(hwnd) & ES_AUTOSCROLL)) return;
  size_t first = with_view(hwnd, s, s.first, [](const EditView& v) { return v.first_showing_cursor(); });
  set_first(hwnd, s, first);
}

// After every key, edit or move: show it, then tell the owner.
void after_edit(HWND hwnd, EntryFieldState& s, EditResult result) {
  if (result.changed) {
    s.changed = true;
    mirror_window_text(hwnd, s.line.text());
  }
  follow_cursor(hwnd, s);
  redraw(hwnd);
  if (result.overflow) notify_owner(hwnd, EN_OVERFLOW);
  if (result.changed) notify_owner(hwnd, EN_CHANGE);
}

// ---- Creation and text ---------------------------------------------------------

MRESULT create(HWND hwnd) {
  auto s = states().create(hwnd);
  if (s->line.set_text(window_text(hwnd)).overflow) mirror_window_text(hwnd, s->line.text());
  if (style_of(hwnd) & ES_MARGIN) {
    // The border lies outside the rectangle given for the text, as PM draws it.
    SWP swp;
    WinQueryWindowPos(hwnd, &swp);
    WinSetWindowPos(hwnd, 0, swp.x - kMargin, swp.y - kMargin, swp.cx + 2 * kMargin, swp.cy + 2 * kMargin,
                    SWP_MOVE | SWP_SIZE);
  }
  return MRFROMLONG(FALSE);
}

MRESULT set_window_params(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  auto s = states().find(hwnd);
  auto text = text_of_params(mp1);
  if (!s || !text) return WinDefWindowProc(hwnd, WM_SETWINDOWPARAMS, mp1, mp2);
  EditResult result = s->line.set_text(*text);
  mirror_window_text(hwnd, s->line.text());
  set_first(hwnd, *s, 0);
  after_edit(hwnd, *s, result);
  return MRFROMLONG(TRUE);
}

MRESULT set_text_limit(HWND hwnd, MPARAM mp1) {
  auto s = states().find(hwnd);
  if (!s) return MRFROMLONG(FALSE);
  EditResult result = s->line.set_limit(SHORT1FROMMP(mp1));
  after_edit(hwnd, *s, {result.changed, false});
  return MRFROMLONG(TRUE);
}

// ---- Keys and pointer ----------------------------------------------------------

MRESULT key(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  auto s = states().find(hwnd);
  if (!s) return pass_key_to_owner(hwnd, mp1, mp2);
  KeyOutcome outcome = apply_edit_key(s->line, mp1, mp2, rules_of(hwnd));
  if (!outcome.taken) return pass_key_to_owner(hwnd, mp1, mp2);
  if (!(SHORT1FROMMP(mp1) & KC_KEYUP)) after_edit(hwnd, *s, outcome.edit);
  return MRFROMLONG(TRUE);
}

size_t position_at(HWND hwnd, const EntryFieldState& s, MPARAM mp1) {
  int x = static_cast<SHORT>(SHORT1FROMMP(mp1));
  return with_view(hwnd, s, s.line.cursor(), [x](const EditView& v) { return v.position_at(x); });
}

MRESULT button_down(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  auto s = states().find(hwnd);
  if (!s || !WinIsWindowEnabled(hwnd)) return WinDefWindowProc(hwnd, WM_BUTTON1DOWN, mp1, mp2);
  size_t at = position_at(hwnd, *s, mp1);  // on the view the user saw
  s->clicked = true;
  WinSetFocus(HWND_DESKTOP, hwnd);
  s->clicked = false;
  bool shift = SHORT2FROMMP(mp2) & KC_SHIFT;
  s->line.move_to(at, shift ? Extend::kYes : Extend::kNo);
  s->dragging = true;
  after_edit(hwnd, *s, {});
  WinDefWindowProc(hwnd, WM_BUTTON1DOWN, mp1, mp2);
  return MRFROMLONG(TRUE);
}

MRESULT mouse_move(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  auto s = states().find(hwnd);
  // Without a pointer capture the release may happen elsewhere: ask the button.
  if (s && s->dragging && !(WinGetKeyState(HWND_DESKTOP, VK_BUTTON1) & 0x8000)) s->dragging = false;
  if (s && s->dragging) {
    s->line.move_to(position_at(hwnd, *s, mp1), Extend::kYes);
    after_edit(hwnd, *s, {});
  }
  return WinDefWindowProc(hwnd, WM_MOUSEMOVE, mp1, mp2);
}

MRESULT button_up(HWND hwnd) {
  if (auto s = states().find(hwnd)) s->dragging = false;
  return MRFROMLONG(TRUE);
}

MRESULT double_click(HWND hwnd) {
  auto s = states().find(hwnd);
  if (!s || !WinIsWindowEnabled(hwnd)) return MRFROMLONG(FALSE);
  s->line.select_all();
  after_edit(hwnd, *s, {});
  return MRFROMLONG(TRUE);
}

MRESULT focus_changed(HWND hwnd, MPARAM mp2) {
  auto s = states().find(hwnd);
  bool gaining = SHORT1FROMMP(mp2);
  if (s && gaining && !s->clicked) {
    s->line.select_all();  // Tab into a field selects its text, ready to be replaced
    follow_cursor(hwnd, *s);
  }
  if (s && !gaining) s->dragging = false;
  redraw(hwnd);
  notify_owner(hwnd, gaining ? EN_SETFOCUS : EN_KILLFOCUS);
  return nullptr;
}

// ---- Messages of the class -------------------------------------------------------

MRESULT set_selection(HWND hwnd, MPARAM mp1) {
  auto s = states().find(hwnd);
  if (!s) return MRFROMLONG(FALSE);
  s->line.select(SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
  after_edit(hwnd, *s, {});
  return MRFROMLONG(TRUE);
}

MRESULT query_selection(HWND hwnd) {
  auto s = states().find(hwnd);
  return s ? MRFROM2SHORT(s->line.selection_start(), s->line.selection_end()) : nullptr;
}

MRESULT query_changed(HWND hwnd) {
  auto s = states().find(hwnd);
  if (!s) return MRFROMLONG(FALSE);
  return MRFROMLONG(std::exchange(s->changed, false));
}

// EM_CUT, EM_COPY, EM_CLEAR and EM_PASTE: TRUE when something was done.
MRESULT clipboard(HWND hwnd, ULONG msg) {
  auto s = states().find(hwnd);
  if (!s) return MRFROMLONG(FALSE);
  EditRules rules = rules_of(hwnd);
  EditResult result;
  switch (msg) {
    case EM_COPY: return MRFROMLONG(copy_selection(s->line, rules));
    case EM_CUT: result = cut_selection(s->line, rules); break;
    case EM_CLEAR: result = rules.editable ? s->line.erase_selection() : EditResult{}; break;
    case EM_PASTE: result = paste_clipboard(s->line, rules); break;
  }
  after_edit(hwnd, *s, result);
  return MRFROMLONG(result.changed);
}

MRESULT set_first_char(HWND hwnd, MPARAM mp1) {
  auto s = states().find(hwnd);
  if (!s) return MRFROMLONG(FALSE);
  set_first(hwnd, *s, SHORT1FROMMP(mp1));
  return MRFROMLONG(TRUE);
}

MRESULT query_first_char(HWND hwnd) {
  auto s = states().find(hwnd);
  return MRFROMSHORT(s ? s->first : 0);
}

// EM_SETREADONLY answers the state before the change.
MRESULT set_read_only(HWND hwnd, MPARAM mp1) {
  ULONG style = style_of(hwnd);
  WinSetWindowULong(hwnd, QWL_STYLE, SHORT1FROMMP(mp1) ? style | ES_READONLY : style & ~ES_READONLY);
  redraw(hwnd);
  return MRFROMLONG((style & ES_READONLY) != 0);
}

MRESULT set_insert_mode(HWND hwnd, MPARAM mp1) {
  auto s = states().find(hwnd);
  if (!s) return MRFROMLONG(FALSE);
  bool old = s->line.insert_mode();
  s->line.set_insert_mode(SHORT1FROMMP(mp1) != 0);
  return MRFROMLONG(old);
}

// ---- Painting ----------------------------------------------------------------------

void paint(HWND hwnd) {
  PaintScope scope(hwnd);
  auto s = states().find(hwnd);
  if (!scope.canvas() || !s) return;
  gpi::Canvas& c = *scope.canvas();
  EditView::Look look = edit_look(hwnd);
  c.fill_rect(scope.bounds(), look.background);
  if (style_of(hwnd) & ES_MARGIN)
    c.draw_bevel(scope.bounds(), raster_color(CLR_DARKGRAY), raster_color(CLR_WHITE), 1);
  with_view(hwnd, *s, false, [&](const EditView& v) {
    v.paint(c, look);
    return true;
  });
}

MRESULT EXPENTRY entry_field_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_CREATE: return create(hwnd);
    case WM_DESTROY: states().erase(hwnd); return nullptr;
    case WM_PAINT: paint(hwnd); return nullptr;
    case WM_SETWINDOWPARAMS: return set_window_params(hwnd, mp1, mp2);
    case WM_CHAR: return key(hwnd, mp1, mp2);
    case WM_BUTTON1DOWN: return button_down(hwnd, mp1, mp2);
    case WM_BUTTON1UP: return button_up(hwnd);
    case WM_BUTTON1DBLCLK: return double_click(hwnd);
    case WM_MOUSEMOVE: return mouse_move(hwnd, mp1, mp2);
    case WM_SETFOCUS: return focus_changed(hwnd, mp2);
    case WM_SIZE:
    case WM_ENABLE:
    case WM_PRESPARAMCHANGED: redraw(hwnd); return nullptr;
    case WM_QUERYDLGCODE: return MRFROMLONG(DLGC_ENTRYFIELD);
    case WM_MATCHMNEMONIC: return MRFROMLONG(FALSE);
    case EM_QUERYCHANGED: return query_changed(hwnd);
    case EM_QUERYSEL: return query_selection(hwnd);
    case EM_SETSEL: return set_selection(hwnd, mp1);
    case EM_SETTEXTLIMIT: return set_text_limit(hwnd, mp1);
    case EM_CUT:
    case EM_COPY:
    case EM_CLEAR:
    case EM_PASTE: return clipboard(hwnd, msg);
    case EM_QUERYFIRSTCHAR: return query_first_char(hwnd);
    case EM_SETFIRSTCHAR: return set_first_char(hwnd, mp1);
    case EM_QUERYREADONLY: return MRFROMLONG(read_only(hwnd));
    case EM_SETREADONLY: return set_read_only(hwnd, mp1);
    case EM_SETINSERTMODE: return set_insert_mode(hwnd, mp1);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace

void register_entry_field_class() { WinRegisterClass(0, WC_ENTRYFIELD, entry_field_proc, CS_SYNCPAINT, 8); }

}  // namespace os2::pm::controls
