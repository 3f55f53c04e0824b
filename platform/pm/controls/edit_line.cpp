// See edit_line.h.
#include "pm/controls/edit_line.h"

#include <algorithm>
#include <mutex>

namespace os2::pm::controls {

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx, so a byte that fails this test starts a
// character.
bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xc0) == 0x80; }

// The longest prefix of `text` within `bytes` that ends on a character boundary.
size_t fitting_prefix(std::string_view text, size_t bytes) {
  // Past this test text[bytes] is a valid index. If that byte continues a character, the cut moves
  // back to the character's start: "aé" is 3 bytes, so 2 would split "é" and the result is 1.
  if (text.size() <= bytes) return text.size();
  while (bytes > 0 && is_continuation(text[bytes])) --bytes;
  return bytes;
}

size_t character_count(std::string_view text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) { return !is_continuation(c); }));
}

std::mutex g_clipboard_mutex;
std::string g_clipboard;

}  // namespace

std::string EditLine::selected_text() const {
  return m_text.substr(selection_start(), selection_end() - selection_start());
}

EditResult EditLine::set_text(std::string_view text) {
  size_t keep = fitting_prefix(text, m_limit);
  std::string_view kept = text.substr(0, keep);
  // Compared before the assignment, while m_text still holds the old text.
  EditResult result{kept != m_text, keep < text.size()};
  m_text.assign(kept);
  m_cursor = m_anchor = 0;
  return result;
}

EditResult EditLine::set_limit(size_t limit) {
  m_limit = limit;
  if (m_text.size() <= limit) return {};
  // The text shrinks first because clamp measures the cursor and anchor against the new size.
  m_text.resize(fitting_prefix(m_text, limit));
  m_cursor = clamp(m_cursor);
  m_anchor = clamp(m_anchor);
  return {true, true};
}

EditResult EditLine::type(std::string_view text) {
  if (!m_insert_mode && !has_selection()) {
    // Overwrite: the typed characters take the place of as many after the cursor.
    size_t end = m_cursor;
    // Counts characters, not bytes: with the cursor at 1 in "abc", typing the two-byte "é" selects
    // only "b". At the end of the text nothing is selected, so typing appends.
    for (size_t n = character_count(text); n > 0 && end < m_text.size(); --n) end = next_boundary(end);
    m_anchor = end;
  }
  return replace_selection(text, false);
}

EditResult EditLine::paste(std::string_view text) { return replace_selection(text, true); }

EditResult EditLine::erase_selection() { return replace_selection({}, false); }

EditResult EditLine::backspace() {
  if (!has_selection()) {
    if (m_cursor == 0) return {};
    // The character before the cursor becomes the selection, so the removal itself has one path.
    m_anchor = previous_boundary(m_cursor);
  }
  return erase_selection();
}

EditResult EditLine::delete_forward() {
  if (!has_selection()) {
    if (m_cursor >= m_text.size()) return {};
    m_anchor = next_boundary(m_cursor);
  }
  return erase_selection();
}

EditResult EditLine::replace_selection(std::string_view text, bool cut_to_fit) {
  size_t start = selection_start(), end = selection_end();
  // Room is what the limit leaves once the selection is gone: limit 32, text 30 bytes and 5
  // selected give 32 - 25 = 7. The min keeps the unsigned subtraction from wrapping.
  size_t room = m_limit - std::min(m_limit, m_text.size() - (end - start));
  bool overflow = text.size() > room;
  if (overflow && !cut_to_fit) return {false, true};
  std::string_view fitting = text.substr(0, fitting_prefix(text, room));
  // Empty text over a selection goes on, which is how erasing works; only with nothing to insert
  // or remove does it stop here.
  if (fitting.empty() && start == end) return {false, overflow};
  m_text.replace(start, end - start, fitting);
  m_cursor = m_anchor = start + fitting.size();
  return {true, overflow};
}

void EditLine::move_to(size_t position, Extend extend) {
  // With kYes the anchor stays, so repeated moves stretch or shrink the selection from the same
  // fixed end.
  m_cursor = clamp(position);
  if (extend == Extend::kNo) m_anchor = m_cursor;
}

void EditLine::move_left(Extend extend) {
  // A plain move with a selection lands at its start, as editors do.
  if (extend == Extend::kNo && has_selection()) return move_to(selection_start(), extend);
  move_to(previous_boundary(m_cursor), extend);
}

void EditLine::move_right(Extend extend) {
  if (extend == Extend::kNo && has_selection()) return move_to(selection_end(), extend);
  move_to(next_boundary(m_cursor), extend);
}

void EditLine::select(size_t anchor, size_t cursor) {
  m_anchor = clamp(anchor);
  m_cursor = clamp(cursor);
}

size_t EditLine::previous_boundary(size_t position) const {
  position = std::min(position, m_text.size());
  if (position == 0) return 0;
  --position;
  while (position > 0 && is_continuation(m_text[position])) --position;
  return position;
}

size_t EditLine::next_boundary(size_t position) const {
  if (position >= m_text.size()) return m_text.size();
  ++position;
  while (position < m_text.size() && is_continuation(m_text[position])) ++position;
  return position;
}

// Puts offsets from outside, such as those of EM_SETSEL, on a boundary: past the end becomes the
// end, inside a character becomes its start.
size_t EditLine::clamp(size_t position) const {
  position = std::min(position, m_text.size());
  while (position > 0 && position < m_text.size() && is_continuation(m_text[position])) --position;
  return position;
}

std::string encode_character(unsigned c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xc0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3f));
  } else {
    // Three bytes carry 16 bits as 4, 6 and 6: 0x20ac becomes e2 82 ac.
    out += static_cast<char>(0xe0 | ((c >> 12) & 0x0f));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (c & 0x3f));
  }
  return out;
}

void set_clipboard_text(std::string text) {
  std::lock_guard lock(g_clipboard_mutex);
  g_clipboard = std::move(text);
}

std::string clipboard_text() {
  std::lock_guard lock(g_clipboard_mutex);
  // The copy is made while the lock is held, so the caller's text is its own.
  return g_clipboard;
}

}  // namespace os2::pm::controls
