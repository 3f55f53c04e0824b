// The list box's items: inserting, deleting, texts, handles, selection,
// searching and the first item shown. Answers are PM's: indexes and the
// LIT_* codes in the low 16 bits of the result.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

#include "pm/controls/list_box.h"

namespace os2::pm::controls::list_box {

namespace {

// Carries out the list box's item operations on the ListBoxState passed in. Changes follow one
// order: check the arguments, alter the items, bring the cursor and first row back into line,
// redraw, and notify the owner last where a notification is due. Scrolling and selection changes
// notify, while inserting, deleting and changing text do not. Queries and searches only read the
// state. Items are addressed by position, so an insertion or deletion shifts the indexes after it.
MRESULT lit(int code) { return MRFROMSHORT(static_cast<SHORT>(code)); }

// Compares byte by byte in upper case, and a text that is the start of another sorts before it:
// "ab" comes before "ABC". The casts to unsigned char are needed because std::toupper is undefined
// for negative values.
int compare_no_case(std::string_view a, std::string_view b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    int ca = std::toupper(static_cast<unsigned char>(a[i])), cb = std::toupper(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

bool equal_no_case(std::string_view a, std::string_view b) { return compare_no_case(a, b) == 0; }

// Where a sorted insertion goes: after the items that sort before or equal.
int sorted_position(const ListBoxState& s, std::string_view text, bool ascending) {
  // Stops at the first item that sorts after the new text, or at the end. Inserting "BEE" into
  // "Ant", "bee", "Cat" in ascending order passes the equal "bee" and gives 2. The list is not
  // sorted here, so the place is only meaningful if earlier insertions kept the same order.
  auto it = std::find_if(s.items.begin(), s.items.end(), [&](const Item& item) {
    int c = compare_no_case(item.text, text);
    return ascending ? c > 0 : c < 0;
  });
  return static_cast<int>(it - s.items.begin());
}

// LSS_SUBSTRING takes precedence over LSS_PREFIX, and with neither the whole text must match. An
// empty search text matches each item as a substring or prefix, but only an empty item as a whole.
bool matches(std::string_view item, std::string_view text, USHORT flags) {
  bool exact_case = flags & LSS_CASESENSITIVE;
  auto same = [&](std::string_view a, std::string_view b) { return exact_case ? a == b : equal_no_case(a, b); };
  if (flags & LSS_SUBSTRING) {
    // Without this check a longer search text would be compared with nothing useful; it also
    // states the bound the loop relies on, that the last start still leaves room for the whole
    // text.
    if (text.size() > item.size()) return false;
    for (size_t i = 0; i + text.size() <= item.size(); ++i)
      if (same(item.substr(i, text.size()), text)) return true;
    return false;
  }
  if (flags & LSS_PREFIX) return item.size() >= text.size() && same(item.substr(0, text.size()), text);
  return same(item, text);
}

void notify(HWND hwnd, USHORT code) { notify_owner(hwnd, code); }

}  // namespace

bool valid(const ListBoxState& s, int index) { return index >= 0 && index < count(s); }
int count(const ListBoxState& s) { return static_cast<int>(s.items.size()); }

// ---- Scrolling --------------------------------------------------------------------

void set_top(HWND hwnd, ListBoxState& s, int top) {
  Layout l = layout_of(hwnd, s);
  top = std::clamp(top, 0, max_top(l, s));
  // No change means no LN_SCROLL, so pressing an arrow at the end of its range is silent.
  if (top == s.top) return;
  s.top = top;
  redraw(hwnd);
  notify(hwnd, LN_SCROLL);
}

void show_item(HWND hwnd, ListBoxState& s, int index) {
  if (!valid(s, index)) return;
  Layout l = layout_of(hwnd, s);
  // An item above the view becomes the first row and one below it the last whole row. With 5 rows
  // from top 0, showing item 7 sets top to 3, and rows 3 to 7 are seen. A partly visible bottom
  // row counts as not shown.
  if (index < s.top) set_top(hwnd, s, index);
  else if (index >= s.top + l.rows) set_top(hwnd, s, index - l.rows + 1);
}

// ---- Selection ----------------------------------------------------------------------

bool select_item(HWND hwnd, ListBoxState& s, int index, bool on) {
  if (!valid(s, index)) return false;
  // Taken before the loop below clears the flags, the target's included; afterwards the old value
  // would be lost.
  bool changed = s.items[index].selected != on;
  if (on && !multiple(hwnd)) {
    for (auto& item : s.items) {
      // Counts another item losing its selection as a change, even when the target was selected
      // already.
      changed |= item.selected && &item != &s.items[index];
      item.selected = false;
    }
  }
  s.items[index].selected = on;
  // Selecting moves the cursor to the item; deselecting leaves it where it was.
  if (on) s.cursor = index;
  if (!changed) return true;
  redraw(hwnd);
  // The owner is told last, once the state is complete, because it may query or change the list in
  // reply. Nothing after this uses the index or the items.
  notify(hwnd, LN_SELECT);
  return true;
}

void deselect_all(HWND hwnd, ListBoxState& s) {
  bool changed = false;
  for (auto& item : s.items) {
    changed |= item.selected;
    item.selected = false;
  }
  if (!changed) return;
  redraw(hwnd);
  notify(hwnd, LN_SELECT);
}

void choose(HWND hwnd, ListBoxState& s, int index) {
  if (!valid(s, index)) return;
  s.cursor = index;
  // Redraws here because select_item returns without redrawing when the selection stays the same,
  // and the cursor mark may still have moved.
  redraw(hwnd);
  select_item(hwnd, s, index, multiple(hwnd) ? !s.items[index].selected : true);
}

// ---- Items --------------------------------------------------------------------------

MRESULT insert_item(HWND hwnd, ListBoxState& s, SHORT where, const char* text) {
  // The text is checked first, then the position, then the room left, so a bad position answers
  // LIT_ERROR even when the list is full. A position equal to the count is accepted and appends.
  if (!text) return lit(LIT_ERROR);
  int index = where;
  if (where == LIT_END) index = count(s);
  else if (where == LIT_SORTASCENDING || where == LIT_SORTDESCENDING)
    index = sorted_position(s, text, where == LIT_SORTASCENDING);
  else if (where < 0 || where > count(s)) return lit(LIT_ERROR);
  if (count(s) >= kMaxItems) return lit(LIT_MEMERROR);
  s.items.insert(s.items.begin() + index, Item{text, 0, false});
  // Keeps the cursor on the same item: with the cursor on 2, an insertion at 1 moves it to 3. The
  // first item of an empty list is the exception, where the cursor has to stay at 0.
  if (count(s) > 1 && s.cursor >= index) ++s.cursor;
  redraw(hwnd);
  return MRFROMSHORT(static_cast<USHORT>(index));
}

MRESULT delete_item(HWND hwnd, ListBoxState& s, SHORT index) {
  if (!valid(s, index)) return lit(LIT_ERROR);
  s.items.erase(s.items.begin() + index);
  // Keeps the cursor on its item when an earlier one goes. If the cursor's own item goes, the next
  // one takes its place, or the previous one at the end: deleting item 2 of three moves the cursor
  // to 1. An emptied list leaves it at 0.
  if (s.cursor > index || s.cursor >= count(s)) s.cursor = std::max(0, s.cursor - 1);
  // The layout has to be taken after the erase, since the count decides max_top. The first row is
  // then pulled back without an LN_SCROLL.
  Layout l = layout_of(hwnd, s);
  s.top = std::clamp(s.top, 0, max_top(l, s));
  redraw(hwnd);
  return MRFROMSHORT(static_cast<USHORT>(count(s)));
}

MRESULT delete_all(HWND hwnd, ListBoxState& s) {
  s.items.clear();
  s.top = s.cursor = 0;
  redraw(hwnd);
  return MRFROMLONG(TRUE);
}

// Replaces the text only: the item keeps its place, handle and selection, even in a list built
// with sorted insertions.
MRESULT set_item_text(HWND hwnd, ListBoxState& s, SHORT index, const char* text) {
  if (!valid(s, index) || !text) return MRFROMLONG(FALSE);
  s.items[index].text = text;
  redraw(hwnd);
  return MRFROMLONG(TRUE);
}

MRESULT query_text_length(const ListBoxState& s, SHORT index) {
  if (!valid(s, index)) return lit(LIT_ERROR);
  // Lengths travel in 16 bits; a longer text reads as cut there.
  return MRFROMSHORT(static_cast<USHORT>(std::min<size_t>(s.items[index].text.size(), 0x7fff)));
}

MRESULT query_text(const ListBoxState& s, SHORT index, USHORT size, char* buffer) {
  if (!buffer || size == 0) return MRFROMSHORT(0);
  if (!valid(s, index)) {
    buffer[0] = '\0';
    return MRFROMSHORT(0);
  }
  const std::string& text = s.items[index].text;
  // One byte is kept for the terminator, so "Hello" with a size of 4 gives "Hel" and answers 3.
  // The size of 0 refused above would otherwise wrap this subtraction.
  size_t n = std::min<size_t>(text.size(), size - 1u);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return MRFROMSHORT(static_cast<USHORT>(n));
}

// The next selected item after `after` (LIT_FIRST: from the top). A single-
// selection box answers the same way, so a caller walking the selection
// from each answer ends after its one item instead of looping on it.
MRESULT query_selection(HWND, const ListBoxState& s, SHORT after) {
  int from = after == LIT_FIRST ? 0 : after + 1;
  // Negative codes other than LIT_FIRST lead here and answer that nothing is selected, instead of
  // indexing before the first item.
  if (from < 0) return lit(LIT_NONE);
  for (int i = from; i < count(s); ++i)
    if (s.items[i].selected) return MRFROMSHORT(static_cast<USHORT>(i));
  return lit(LIT_NONE);
}

// From the item after `start` (LIT_FIRST: from the top), wrapping round to
// `start` itself.
MRESULT search_string(const ListBoxState& s, USHORT flags, SHORT start, const char* text) {
  if (!text || (start != LIT_FIRST && !valid(s, start))) return lit(LIT_ERROR);
  int n = count(s);
  // May equal the count when `start` is the last item; the remainder below brings it back to 0.
  // With 4 items and `start` 2 the order is 3, 0, 1, 2. An empty list skips the loop and answers
  // LIT_NONE.
  int first = start == LIT_FIRST ? 0 : start + 1;
  for (int k = 0; k < n; ++k) {
    int i = (first + k) % n;
    if (matches(s.items[i].text, text, flags)) return MRFROMSHORT(static_cast<USHORT>(i));
  }
  return lit(LIT_NONE);
}

}  // namespace os2::pm::controls::list_box
