// WC_SPINBUTTON: a value shown in an entry part, stepped with two arrows.
// A numeric spin button holds a LONG within its limits (0..0 until set);
// one given SPBM_SETARRAY steps through those strings instead. Spinning
// wraps at either end. One press of an arrow (pointer, or the Up/Down key)
// first moves the value and sends SPBN_CHANGE, then SPBN_UPARROW or
// SPBN_DOWNARROW; holding the pointer on it repeats on the layer's clock,
// and letting go sends SPBN_ENDSPIN. Typing edits the entry part (only
// digits with SPBS_NUMERICONLY) and sends SPBN_CHANGE for every change;
// the typed text becomes the value when queried with an update or when
// the focus leaves.
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <optional>

#include "pm/controls/control_support.h"
#include "pm/controls/edit_keys.h"
#include "pm/controls/spin_button.h"

namespace os2::pm::controls {

namespace {

constexpr ULONG kSpinTimer = 0x7ff0;  // the control's own window: no clash with a program's ids
constexpr ULONG kFirstRepeatMs = 400;
constexpr ULONG kRepeatMs = 80;
constexpr size_t kTextLimit = 255;

StateTable<SpinButtonState>& states() {
  static auto* const table = new StateTable<SpinButtonState>();
  return *table;
}

ULONG style_of(HWND hwnd) { return WinQueryWindowULong(hwnd, QWL_STYLE); }
void redraw(HWND hwnd) { WinInvalidateRect(hwnd, nullptr, FALSE); }
bool numeric(const SpinButtonState& s) { return s.items.empty(); }

bool digit(unsigned c) { return c >= '0' && c <= '9'; }
bool digit_or_minus(unsigned c) { return digit(c) || c == '-'; }

EditRules rules_of(HWND hwnd, const SpinButtonState& s) {
  EditRules rules{!(style_of(hwnd) & SPBS_READONLY), false, nullptr};
  if (numeric(s) && (style_of(hwnd) & SPBS_NUMERICONLY)) rules.accepts = s.lower < 0 ? digit_or_minus : digit;
  return rules;
}

// ---- The value and its text ----------------------------------------------------

int digits_of(LONG value) { return static_cast<int>(std::to_string(std::llabs(value)).size()); }

std::string value_text(HWND hwnd, const SpinButtonState& s) {
  if (!numeric(s)) return s.items[s.index];
  std::string digits = std::to_string(std::llabs(s.value));
  if (style_of(hwnd) & SPBS_PADWITHZEROS) {
    size_t width = static_cast<size_t>(std::max(digits_of(s.upper), digits_of(s.lower)));
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  }
  return (s.value < 0 ? "-" : "") + digits;
}

void follow_cursor(HWND hwnd, SpinButtonState& s) {
  auto font = window_font(hwnd);
  if (!font) return;
  SpinLayout layout = spin_layout(hwnd);
  s.first = EditView(*font, s.line, s.first, layout.entry, layout.align, Masked::kNo).first_showing_cursor();
}

// After the entry part changed: keep the cursor in sight, mirror the text, repaint.
void text_changed(HWND hwnd, SpinButtonState& s) {
  follow_cursor(hwnd, s);
  mirror_window_text(hwnd, s.line.text());
  redraw(hwnd);
}

// The entry part shows the current value; what was typed is replaced.
void show_value(HWND hwnd, SpinButtonState& s) {
  s.line.set_text(value_text(hwnd, s));
  s.line.move_to(s.line.text().size(), Extend::kNo);
  s.first = 0;
  text_changed(hwnd, s);
}

// The typed text as a value within the limits (or an item of the array).
std::optional<LONG> typed_value(const SpinButtonState& s) {
  std::string_view text = s.line.text();
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (!numeric(s)) {
    for (size_t i = 0; i < s.items.size(); ++i)
      if (s.items[i] == text) return static_cast<LONG>(i);
    return std::nullopt;
  }
  LONG value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < s.lower || value > s.upper) return std::nullopt;
  return value;
}

// A valid typed text becomes the value; FALSE when it is not valid.
bool take_typed(SpinButtonState& s) {
  auto typed = typed_value(s);
  if (!typed) return false;
  if (numeric(s)) s.value = *typed;
  else s.index = static_cast<size_t>(*typed);
  return true;
}

// Moves by `steps` (negative: down), wrapping around at the limits.
void spin(HWND hwnd, SpinButtonState& s, long long steps) {
  take_typed(s);  // spinning starts from a valid typed value
  if (numeric(s)) {
    long long range = static_cast<long long>(s.upper) - s.lower + 1;
    long long offset = ((static_cast<long long>(s.value) - s.lower + steps) % range + range) % range;
    s.value = static_cast<LONG>(s.lower + offset);
  } else {
    long long n = static_cast<long long>(s.items.size());
    s.index = static_cast<size_t>(((static_cast<long long>(s.index) + steps) % n + n) % n);
  }
  show_value(hwnd, s);
  notify_owner(hwnd, SPBN_CHANGE);
}

// ---- Arrows --------------------------------------------------------------------------

void press(HWND hwnd, SpinButtonState& s, Arrow arrow, bool by_pointer) {
  s.pressed = arrow;
  s.by_pointer = by_pointer;
  redraw(hwnd);
  // The order programs rely on: the value moves and SPBN_CHANGE goes out
  // first, then the arrow's own notification.
  spin(hwnd, s, arrow == Arrow::kUp ? 1 : -1);
  notify_owner(hwnd, arrow == Arrow::kUp ? SPBN_UPARROW : SPBN_DOWNARROW);
  if (by_pointer && s.pressed == arrow) WinStartTimer(0, hwnd, kSpinTimer, kFirstRepeatMs);
}

void end_spin(HWND hwnd, SpinButtonState& s) {
  if (s.pressed == Arrow::kNone) return;
  if (s.by_pointer) WinStopTimer(0, hwnd, kSpinTimer);
  s.pressed = Arrow::kNone;
  s.by_pointer = false;
  redraw(hwnd);
  notify_owner(hwnd, SPBN_ENDSPIN);
}

bool pointer_on(HWND hwnd, Arrow arrow) {
  POINTL pt{};
  WinQueryPointerPos(HWND_DESKTOP, &pt);
  WinMapWindowPoints(HWND_DESKTOP, hwnd, &pt, 1);
  return arrow_at(spin_layout(hwnd), static_cast<int>(pt.x), static_cast<int>(pt.y)) == arrow;
}

// The held arrow steps again; the pointer may have been let go elsewhere,
// and while it is off the arrow nothing moves.
void repeat(HWND hwnd, SpinButtonState& s) {
  if (s.pressed == Arrow::kNone || !s.by_pointer) {
    WinStopTimer(0, hwnd, kSpinTimer);
    return;
  }
  if (!(WinGetKeyState(HWND_DESKTOP, VK_BUTTON1) & 0x8000)) return end_spin(hwnd, s);
  WinStartTimer(0, hwnd, kSpinTimer, kRepeatMs);
  if (!pointer_on(hwnd, s.pressed)) return;
  Arrow arrow = s.pressed;
  spin(hwnd, s, arrow == Arrow::kUp ? 1 : -1);
  notify_owner(hwnd, arrow == Arrow::kUp ? SPBN_UPARROW : SPBN_DOWNARROW);
}

// ---- Input -------------------------------------------------------------------------

MRESULT button_down(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  auto s = states().find(hwnd);
  if (!s || !WinIsWindowEnabled(hwnd)) return WinDefWindowProc(hwnd, WM_BUTTON1DOWN, mp1, mp2);
  int x = static_cast<SHORT>(SHORT1FROMMP(mp1)), y = static_cast<SHORT>(SHORT2FROMMP(mp1));
  SpinLayout layout = spin_layout(hwnd);
  Arrow arrow = arrow_at(layout, x, y);
  auto font = window_font(hwnd);
  size_t at = font ? EditView(*font, s->line, s->first, layout.entry, layout.align, Masked::kNo).position_at(x)
                   : s->line.cursor();  // on the view the user saw, before the focus selects
  WinSetFocus(HWND_DESKTOP, hwnd);
  if (arrow != Arrow::kNone) {
    press(hwnd, *s, arrow, true);
  } else {
    s->line.move_to(at, (SHORT2FROMMP(mp2) & KC_SHIFT) ? Extend::kYes : Extend::kNo);
    text_changed(hwnd, *s);
  }
  WinDefWindowProc(hwnd, WM_BUTTON1DOWN, mp1, mp2);
  return MRFROMLONG(TRUE);
}

MRESULT button_up(HWND hwnd) {
  auto s = states().find(hwnd);
  if (s && s->by_pointer) end_spin(hwnd, *s);
  return MRFROMLONG(TRUE);
}

MRESULT key(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  auto s = states().find(hwnd);
  USHORT flags = SHORT1FROMMP(mp1), vk = SHORT2FROMMP(mp2);
  if (!s) return pass_key_to_owner(hwnd, mp1, mp2);
  bool arrow_key = (flags & KC_VIRTUALKEY) && (vk == VK_UP || vk == VK_DOWN) && !(flags & (KC_ALT | KC_CTRL));
  if (arrow_key) {
    if (flags & KC_KEYUP) end_spin(hwnd, *s);
    else press(hwnd, *s, vk == VK_UP ? Arrow::kUp : Arrow::kDown, false);
    return MRFROMLONG(TRUE);
  }
  KeyOutcome outcome = apply_edit_key(s->line, mp1, mp2, rules_of(hwnd, *s));
  if (!outcome.taken) return pass_key_to_owner(hwnd, mp1, mp2);
  if (flags & KC_KEYUP) return MRFROMLONG(TRUE);
  text_changed(hwnd, *s);
  if (outcome.edit.changed) notify_owner(hwnd, SPBN_CHANGE);
  return MRFROMLONG(TRUE);
}

MRESULT focus_changed(HWND hwnd, MPARAM mp2) {
  auto s = states().find(hwnd);
  bool gaining = SHORT1FROMMP(mp2);
  if (!s) return nullptr;
  if (gaining) {
    s->line.select_all();
    text_changed(hwnd, *s);
    notify_owner(hwnd, SPBN_SETFOCUS);
    return nullptr;
  }
  end_spin(hwnd, *s);
  LONG before = numeric(*s) ? s->value : static_cast<LONG>(s->index);
  take_typed(*s);
  show_value(hwnd, *s);  // a valid typed value in its usual form, or the value again
  if (before != (numeric(*s) ? s->value : static_cast<LONG>(s->index))) notify_owner(hwnd, SPBN_CHANGE);
  notify_owner(hwnd, SPBN_KILLFOCUS);
  return nullptr;
}

// ---- Messages of the class -------------------------------------------------------

MRESULT set_current_value(HWND hwnd, MPARAM mp1) {
  auto s = states().find(hwnd);
  if (!s) return MRFROMLONG(FALSE);
  LONG value = static_cast<LONG>(LONGFROMMP(mp1));
  if (numeric(*s)) {
    if (value < s->lower || value > s->upper) return MRFROMLONG(FALSE);  // refused, value kept
    s->value = value;
  } else {
    if (value < 0 || static_cast<size_t>(value) >= s->items.size()) return MRFROMLONG(FALSE);
    s->index = static_cast<size_t>(value);
  }
  show_value(hwnd, *s);
  notify_owner(hwnd, SPBN_CHANGE);
  return MRFROMLONG(TRUE);
}

// mp1: where the value goes (LONG* when numeric, else a buffer of the size
// in mp2's low word); mp2's high word: whether a typed text is taken first.
MRESULT query_value(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  auto s = states().find(hwnd);
  if (!s) return MRFROMLONG(FALSE);
  USHORT size = SHORT1FROMMP(mp2), how = SHORT2FROMMP(mp2);
  bool valid = true;
  if (how != SPBQ_DONOTUPDATE) {
    valid = take_typed(*s);
    if (!valid && how == SPBQ_ALWAYSUPDATE) show_value(hwnd, *s);
  }
  if (!mp1) return MRFROMLONG(valid);
  if (numeric(*s)) {
    *static_cast<LONG*>(mp1) = s->value;
  } else if (size > 0) {
    std::string text = value_text(hwnd, *s).substr(0, size - 1u);
    std::copy(text.begin(), text.end(), static_cast<char*>(mp1));
    static_cast<char*>(mp1)[text.size()] = '\0';
  }
  return MRFROMLONG(valid);
}

// SPBM_SETLIMITS and SPBM_OVERRIDESETLIMITS: mp1 upper, mp2 lower. The
// value is kept within the new limits; only SPBM_SETLIMITS tells the
// owner when that moved it.
MRESULT set_limits(HWND hwnd, MPARAM mp1, MPARAM mp2, bool notify) {
  auto s = states().find(hwnd);
  LONG upper = static_cast<LONG>(LONGFROMMP(mp1)), lower = static_cast<LONG>(LONGFROMMP(mp2));
  if (!s || upper < lower) return MRFROMLONG(FALSE);
  LONG before = s->value;
  s->items.clear();
  s->lower = lower;
  s->upper = upper;
  s->value = std::clamp(s->value, lower, upper);
  show_value(hwnd, *s);
  if (notify && s->value != before) notify_owner(hwnd, SPBN_CHANGE);
  return MRFROMLONG(TRUE);
}

MRESULT query_limits(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  auto s = states().find(hwnd);
  if (!s) return MRFROMLONG(FALSE);
  if (mp1) *static_cast<LONG*>(mp1) = s->upper;
  if (mp2) *static_cast<LONG*>(mp2) = s->lower;
  return MRFROMLONG(TRUE);
}

// mp1: an array of strings, mp2: how many; none makes it numeric again.
MRESULT set_array(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  auto s = states().find(hwnd);
  if (!s) return MRFROMLONG(FALSE);
  auto* strings = static_cast<const char* const*>(mp1);
  ULONG count = LONGFROMMP(mp2);
  s->items.clear();
  for (ULONG i = 0; strings && i < count; ++i) s->items.emplace_back(strings[i] ? strings[i] : "");
  s->index = 0;
  show_value(hwnd, *s);
  return MRFROMLONG(TRUE);
}

MRESULT spin_by(HWND hwnd, MPARAM mp1, int direction) {
  auto s = states().find(hwnd);
  if (!s) return MRFROMLONG(FALSE);
  spin(hwnd, *s, direction * static_cast<long long>(LONGFROMMP(mp1)));
  return MRFROMLONG(TRUE);
}

MRESULT set_text_limit(HWND hwnd, MPARAM mp1) {
  auto s = states().find(hwnd);
  if (!s) return MRFROMLONG(FALSE);
  s->line.set_limit(SHORT1FROMMP(mp1));
  text_changed(hwnd, *s);
  return MRFROMLONG(TRUE);
}

// WinSetWindowText puts text in the entry part as if it were typed.
MRESULT set_window_params(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  auto s = states().find(hwnd);
  auto text = text_of_params(mp1);
  if (!s || !text) return WinDefWindowProc(hwnd, WM_SETWINDOWPARAMS, mp1, mp2);
  bool changed = s->line.set_text(*text).changed;
  text_changed(hwnd, *s);
  if (changed) notify_owner(hwnd, SPBN_CHANGE);
  return MRFROMLONG(TRUE);
}

MRESULT create(HWND hwnd) {
  auto s = states().create(hwnd);
  s->line.set_limit(kTextLimit);
  show_value(hwnd, *s);
  return MRFROMLONG(FALSE);
}

MRESULT timer(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  if (SHORT1FROMMP(mp1) != kSpinTimer) return WinDefWindowProc(hwnd, WM_TIMER, mp1, mp2);
  if (auto s = states().find(hwnd)) repeat(hwnd, *s);
  return nullptr;
}

MRESULT EXPENTRY spin_button_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_CREATE: return create(hwnd);
    case WM_DESTROY: WinStopTimer(0, hwnd, kSpinTimer); states().erase(hwnd); return nullptr;
    case WM_PAINT:
      if (auto s = states().find(hwnd)) paint_spin_button(hwnd, *s);
      return nullptr;
    case WM_CHAR: return key(hwnd, mp1, mp2);
    case WM_SETWINDOWPARAMS: return set_window_params(hwnd, mp1, mp2);
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK: return button_down(hwnd, mp1, mp2);
    case WM_BUTTON1UP: return button_up(hwnd);
    case WM_TIMER: return timer(hwnd, mp1, mp2);
    case WM_SETFOCUS: return focus_changed(hwnd, mp2);
    case WM_SIZE:
    case WM_ENABLE:
    case WM_PRESPARAMCHANGED: redraw(hwnd); return nullptr;
    case WM_QUERYDLGCODE: return MRFROMLONG(DLGC_ENTRYFIELD);
    case WM_MATCHMNEMONIC: return MRFROMLONG(FALSE);
    case SPBM_SETCURRENTVALUE: return set_current_value(hwnd, mp1);
    case SPBM_QUERYVALUE: return query_value(hwnd, mp1, mp2);
    case SPBM_SETLIMITS: return set_limits(hwnd, mp1, mp2, true);
    case SPBM_OVERRIDESETLIMITS: return set_limits(hwnd, mp1, mp2, false);
    case SPBM_QUERYLIMITS: return query_limits(hwnd, mp1, mp2);
    case SPBM_SETARRAY: return set_array(hwnd, mp1, mp2);
    case SPBM_SPINUP: return spin_by(hwnd, mp1, 1);
    case SPBM_SPINDOWN: return spin_by(hwnd, mp1, -1);
    case SPBM_SETTEXTLIMIT: return set_text_limit(hwnd, mp1);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace

void register_spin_button_class() { WinRegisterClass(0, WC_SPINBUTTON, spin_button_proc, CS_SYNCPAINT, 8); }

}  // namespace os2::pm::controls
