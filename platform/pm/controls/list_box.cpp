// WC_LISTBOX: a list of text items, each with a pointer-sized handle, in
// single selection or LS_MULTIPLESEL. The owner hears WM_CONTROL LN_SELECT
// whenever the selection changes (by the user or by LM_SELECTITEM),
// LN_ENTER for Enter or a double click, LN_SCROLL, LN_SETFOCUS and
// LN_KILLFOCUS. Keys the box does not use go on to its owner, so a dialog
// sees Tab and Esc and a subclass may take Delete and Insert first.
#include <algorithm>
#include <cctype>
#include <optional>

#include "pm/controls/list_box.h"
#include "pm/messages.h"

namespace os2::pm::controls::list_box {

// Runs the list box window from its messages. WM_CREATE makes the per-window state that the
// handlers look up by window handle, and WM_DESTROY drops it. Pointer and key handlers turn input
// into an item index or a first row, then hand it to the shared operations choose, select_item and
// set_top, which change the state, redraw and notify the owner. Geometry is not stored: handlers
// call layout_of when they need it, so it follows the current items and window size. LM_* messages
// go through list_message before the general switch.
StateTable<ListBoxState>& states() {
  static auto* const table = new StateTable<ListBoxState>();
  return *table;
}

// Extended selection is treated just like multiple selection throughout the box.
bool multiple(HWND hwnd) { return WinQueryWindowULong(hwnd, QWL_STYLE) & (LS_MULTIPLESEL | LS_EXTENDEDSEL); }

void redraw(HWND hwnd) { WinInvalidateRect(hwnd, nullptr, FALSE); }

namespace {

// The coordinates are signed 16-bit values, so a pointer left of or below the window stays
// negative instead of becoming a large positive number.
gpi::Point point_of(MPARAM mp1) {
  return {static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1))};
}

// ---- Pointer --------------------------------------------------------------------------

void click_scroll_bar(HWND hwnd, ListBoxState& s, const Layout& l, gpi::Point p) {
  // Window y grows upward, so a point at or above thumb.top lies on the upper track and pages
  // back, and one under thumb.bottom pages forward. set_top clamps, so stepping past either end
  // needs no check here.
  if (l.up.contains(p)) set_top(hwnd, s, s.top - 1);
  else if (l.down.contains(p)) set_top(hwnd, s, s.top + 1);
  else if (p.y >= l.thumb.top) set_top(hwnd, s, s.top - l.rows);
  else if (p.y < l.thumb.bottom) set_top(hwnd, s, s.top + l.rows);
  else {
    s.dragging_thumb = true;
    // Kept as thumb top less pointer y, so that adding a later pointer y gives the new thumb top.
    // Grabbed at y 75 with the top at 80, the offset is 5; a move to 65 then puts the top at 70.
    s.drag_offset = l.thumb.top - p.y;
  }
}

// A disabled or stateless box leaves the press to the default procedure. Otherwise the press goes
// to the scroll bar or to choose, which ignores the -1 that item_at gives for empty space.
MRESULT button_down(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  auto s = states().find(hwnd);
  if (!s || !WinIsWindowEnabled(hwnd)) return WinDefWindowProc(hwnd, WM_BUTTON1DOWN, mp1, mp2);
  // Taking the focus comes first, so an LN_SETFOCUS it causes reaches the owner before the
  // LN_SELECT of this click. The layout is computed after both calls, because the owner may change
  // the items while handling them.
  WinSetFocus(HWND_DESKTOP, hwnd);
  WinDefWindowProc(hwnd, WM_BUTTON1DOWN, mp1, mp2);
  Layout l = layout_of(hwnd, *s);
  gpi::Point p = point_of(mp1);
  if (l.has_bar && l.bar.contains(p)) click_scroll_bar(hwnd, *s, l, p);
  else choose(hwnd, *s, item_at(l, *s, p));
  return MRFROMLONG(TRUE);
}

// Dragging the thumb: the first item shown follows the pointer.
MRESULT mouse_move(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  auto s = states().find(hwnd);
  if (!s || !s->dragging_thumb) return WinDefWindowProc(hwnd, WM_MOUSEMOVE, mp1, mp2);
  Layout l = layout_of(hwnd, *s);
  // The distance the thumb can travel: the space between the arrows less the thumb's own height.
  // It is zero when the thumb fills the track, and the check below then avoids dividing by it.
  int track = (l.up.bottom - l.down.top) - l.thumb.height();
  if (track > 0) {
    int thumb_top = point_of(mp1).y + s->drag_offset;
    // The reverse of the thumb placement in layout_of, rounded to the nearest item by adding half
    // the track. With up.bottom 100, track 80, max_top 40 and thumb_top 71, it is (29 * 40 + 40) /
    // 80 = 15. A pointer beyond the track gives a value outside the range, which set_top clamps.
    set_top(hwnd, *s, ((l.up.bottom - thumb_top) * max_top(l, *s) + track / 2) / track);
  }
  return MRFROMLONG(TRUE);
}

MRESULT button_up(HWND hwnd) {
  if (auto s = states().find(hwnd)) s->dragging_thumb = false;
  return MRFROMLONG(TRUE);
}

MRESULT double_click(HWND hwnd, MPARAM mp1) {
  auto s = states().find(hwnd);
  if (!s || !WinIsWindowEnabled(hwnd)) return MRFROMLONG(TRUE);
  Layout l = layout_of(hwnd, *s);
  gpi::Point p = point_of(mp1);
  // The second press of a quick pair arrives as a double click. Treating it as a plain press on
  // the scroll bar keeps fast clicks on an arrow scrolling one item each.
  if (l.has_bar && l.bar.contains(p)) return button_down(hwnd, mp1, nullptr);
  int index = item_at(l, *s, p);
  if (index < 0) return MRFROMLONG(TRUE);
  // With multiple selection the double click leaves the selection as it is. A double click below
  // the last item has already returned, so LN_ENTER from the pointer means that an item was hit.
  if (!multiple(hwnd)) select_item(hwnd, *s, index, true);
  notify_owner(hwnd, LN_ENTER);
  return MRFROMLONG(TRUE);
}

// ---- Keys -----------------------------------------------------------------------------

// The cursor moves; in single selection the selection goes with it.
void move_cursor(HWND hwnd, ListBoxState& s, int to) {
  // An empty list would give std::clamp an upper bound of -1, below its lower bound, which is
  // undefined.
  if (s.items.empty()) return;
  to = std::clamp(to, 0, count(s) - 1);
  s.cursor = to;
  // Scrolling comes before selecting, so the owner hears LN_SCROLL ahead of LN_SELECT, and hears
  // neither when the cursor stays on a selected item already in view.
  show_item(hwnd, s, to);
  redraw(hwnd);
  if (!multiple(hwnd)) select_item(hwnd, s, to, true);
}

// The next item after the cursor whose text starts with the character.
void jump_to_letter(HWND hwnd, ListBoxState& s, USHORT character) {
  // With no items the loop does not run, so the remainder by n is not reached.
  int n = count(s);
  for (int k = 1; k <= n; ++k) {
    // Starts after the cursor and wraps, testing the cursor's own item last. With five items and
    // the cursor on 3 the order is 4, 0, 1, 2, 3, so repeating a letter steps through the items
    // that share it.
    int i = (s.cursor + k) % n;
    const std::string& text = s.items[i].text;
    if (!text.empty() && std::toupper(static_cast<unsigned char>(text[0])) == std::toupper(character)) {
      move_cursor(hwnd, s, i);
      return;
    }
  }
}

// Whether the key is one the box acts on (on its way down).
bool navigation_key(HWND hwnd, ListBoxState& s, USHORT vk, bool act) {
  // With `act` false, on the key's way up, nothing changes but the answer is the same, so the
  // owner does not receive the release of a key the box has used. Targets may run past either end,
  // since move_cursor clamps them.
  int page = layout_of(hwnd, s).rows;
  int to;
  switch (vk) {
    case VK_UP: to = s.cursor - 1; break;
    case VK_DOWN: to = s.cursor + 1; break;
    case VK_HOME: to = 0; break;
    case VK_END: to = count(s) - 1; break;
    // A page is one row less than fits, so one row stays in view for context: with 8 rows the
    // cursor moves 7. The minimum of 1 keeps the key working when a single row fits.
    case VK_PAGEUP: to = s.cursor - std::max(1, page - 1); break;
    case VK_PAGEDOWN: to = s.cursor + std::max(1, page - 1); break;
    case VK_SPACE:
      // In single selection the space bar is swallowed without effect, because the cursor's item
      // is already selected as the cursor moves.
      if (act && multiple(hwnd)) choose(hwnd, s, s.cursor);
      return true;
    case VK_ENTER:
    case VK_NEWLINE:
      // Sent even when the list is empty, unlike the double click, so the owner has to check the
      // selection itself.
      if (act) notify_owner(hwnd, LN_ENTER);
      return true;
    default: return false;
  }
  if (act) move_cursor(hwnd, s, to);
  return true;
}

MRESULT key(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  auto s = states().find(hwnd);
  USHORT flags = SHORT1FROMMP(mp1), character = SHORT1FROMMP(mp2), vk = SHORT2FROMMP(mp2);
  bool plain = !(flags & (KC_CTRL | KC_ALT));
  bool down = !(flags & KC_KEYUP);
  // Ctrl and Alt combinations go to the owner untouched. Shift is not tested, so shifted letters
  // still search.
  if (!s || !plain) return pass_key_to_owner(hwnd, mp1, mp2);
  // A space that comes as a character is turned into the virtual key, so both forms reach the
  // toggle in navigation_key and it is not taken for a search letter.
  if (!(flags & KC_VIRTUALKEY) && (flags & KC_CHAR) && character == ' ') vk = VK_SPACE, flags |= KC_VIRTUALKEY;
  if ((flags & KC_VIRTUALKEY) && navigation_key(hwnd, *s, vk, down)) return MRFROMLONG(TRUE);
  // The upper limit keeps the value within what std::toupper accepts in jump_to_letter. A release
  // is consumed as well, though only the press searches.
  if ((flags & KC_CHAR) && !(flags & KC_VIRTUALKEY) && character > ' ' && character < 0x100) {
    if (down) jump_to_letter(hwnd, *s, character);
    return MRFROMLONG(TRUE);
  }
  return pass_key_to_owner(hwnd, mp1, mp2);
}

// ---- Messages -------------------------------------------------------------------------

void focus_changed(HWND hwnd, bool gained) {
  redraw(hwnd);
  notify_owner(hwnd, gained ? LN_SETFOCUS : LN_KILLFOCUS);
}

MRESULT select_message(HWND hwnd, ListBoxState& s, SHORT index, bool on) {
  // LIT_NONE with the flag off clears the whole selection; it names no item, so select_item would
  // refuse it.
  if (index == LIT_NONE && !on) {
    deselect_all(hwnd, s);
    return MRFROMLONG(TRUE);
  }
  return MRFROMLONG(select_item(hwnd, s, index, on));
}

MRESULT set_item_handle(ListBoxState& s, SHORT index, MPARAM handle) {
  if (!valid(s, index)) return MRFROMLONG(FALSE);
  s.items[index].handle = reinterpret_cast<uintptr_t>(handle);
  return MRFROMLONG(TRUE);
}

MRESULT query_item_handle(const ListBoxState& s, SHORT index) {
  return valid(s, index) ? reinterpret_cast<MRESULT>(s.items[index].handle) : nullptr;
}

// An index outside the list is refused, while a valid one too near the end is clamped and still
// answers TRUE. With 10 items and 4 rows, asking for 8 puts item 6 at the top.
MRESULT set_top_index(HWND hwnd, ListBoxState& s, SHORT index) {
  if (!valid(s, index)) return MRFROMLONG(FALSE);
  set_top(hwnd, s, index);
  return MRFROMLONG(TRUE);
}

MRESULT set_item_height(HWND hwnd, ListBoxState& s, LONG height) {
  // Zero is refused because in the state it stands for the font's height; a height once set can be
  // replaced but not cleared by this message.
  if (height <= 0 || height > 0x7fff) return MRFROMLONG(FALSE);
  s.item_height = static_cast<int>(height);
  Layout l = layout_of(hwnd, s);
  // Lower rows let more of them fit, which lowers max_top, so the first item may have to move
  // back. It is set directly, without an LN_SCROLL.
  s.top = std::clamp(s.top, 0, max_top(l, s));
  redraw(hwnd);
  return MRFROMLONG(TRUE);
}

// The sign matters: the LIT_* codes passed in place of an index are negative, and reading them
// unsigned would make them fail their comparisons.
SHORT index_of(MPARAM mp) { return static_cast<SHORT>(SHORT1FROMMP(mp)); }

// The LM_* messages; null when `msg` is none of them.
std::optional<MRESULT> list_message(HWND hwnd, ListBoxState& s, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case LM_QUERYITEMCOUNT: return MRFROMSHORT(static_cast<USHORT>(count(s)));
    case LM_INSERTITEM: return insert_item(hwnd, s, index_of(mp1), static_cast<const char*>(PVOIDFROMMP(mp2)));
    case LM_DELETEITEM: return delete_item(hwnd, s, index_of(mp1));
    case LM_DELETEALL: return delete_all(hwnd, s);
    case LM_SETITEMTEXT: return set_item_text(hwnd, s, index_of(mp1), static_cast<const char*>(PVOIDFROMMP(mp2)));
    case LM_QUERYITEMTEXTLENGTH: return query_text_length(s, index_of(mp1));
    case LM_QUERYITEMTEXT:
      return query_text(s, index_of(mp1), SHORT2FROMMP(mp1), static_cast<char*>(PVOIDFROMMP(mp2)));
    case LM_SETITEMHANDLE: return set_item_handle(s, index_of(mp1), mp2);
    case LM_QUERYITEMHANDLE: return query_item_handle(s, index_of(mp1));
    case LM_SELECTITEM: return select_message(hwnd, s, index_of(mp1), SHORT1FROMMP(mp2) != 0);
    case LM_QUERYSELECTION: return query_selection(hwnd, s, index_of(mp1));
    case LM_SEARCHSTRING:
      return search_string(s, SHORT1FROMMP(mp1), static_cast<SHORT>(SHORT2FROMMP(mp1)),
                           static_cast<const char*>(PVOIDFROMMP(mp2)));
    case LM_SETTOPINDEX: return set_top_index(hwnd, s, index_of(mp1));
    case LM_QUERYTOPINDEX: return s.items.empty() ? MRFROMSHORT(LIT_NONE) : MRFROMSHORT(s.top);
    case LM_SETITEMHEIGHT: return set_item_height(hwnd, s, LONGFROMMP(mp1));
    default: return std::nullopt;
  }
}

MRESULT EXPENTRY list_box_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg >= LM_QUERYITEMCOUNT && msg <= LM_DELETEALL) {
    auto s = states().find(hwnd);
    // List messages that come before WM_CREATE or after WM_DESTROY find no state and get an error
    // code.
    if (!s) return MRFROMSHORT(LIT_ERROR);
    // An empty result means a message number inside the range that the box does not know; it falls
    // through to the default procedure.
    if (auto result = list_message(hwnd, *s, msg, mp1, mp2)) return *result;
  }
  switch (msg) {
    case WM_CREATE: states().create(hwnd); return MRFROMLONG(FALSE);
    case WM_DESTROY: states().erase(hwnd); return nullptr;
    case WM_PAINT: paint(hwnd); return nullptr;
    case WM_BUTTON1DOWN: return button_down(hwnd, mp1, mp2);
    case WM_BUTTON1UP: return button_up(hwnd);
    case WM_MOUSEMOVE: return mouse_move(hwnd, mp1, mp2);
    case WM_BUTTON1DBLCLK: return double_click(hwnd, mp1);
    case WM_CHAR: return key(hwnd, mp1, mp2);
    case WM_SETFOCUS: focus_changed(hwnd, SHORT1FROMMP(mp2) != 0); return nullptr;
    // A redraw is enough for these, since painting computes the layout, colours and enabled look
    // afresh.
    case WM_ENABLE:
    case WM_SIZE:
    case WM_PRESPARAMCHANGED: redraw(hwnd); return nullptr;
    case WM_QUERYDLGCODE: return MRFROMLONG(0);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace

}  // namespace os2::pm::controls::list_box

namespace os2::pm::controls {

void register_list_box_class() {
  WinRegisterClass(0, WC_LISTBOX, list_box::list_box_proc, CS_SYNCPAINT, 8);
}

}  // namespace os2::pm::controls
