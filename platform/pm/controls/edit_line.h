// The editing core of the one-line text controls (the entry field and the
// spin button's entry part): the text within its limit, the cursor and the
// selection anchor, and the edits that keys and messages make. It knows
// nothing of windows; the controls paint it and tell their owners.
//
// Positions are byte offsets into the UTF-8 text, always at the start of
// a character; the limit counts bytes, as PM's text limit does.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace os2::pm::controls {

enum class Extend { kNo, kYes };  // whether a cursor move extends the selection

// What an edit did: changed the text, left it alone, or could not be done
// in full because of the text limit.
struct EditResult {
  bool changed = false;
  bool overflow = false;
};

class EditLine {
 public:
  static constexpr size_t kDefaultLimit = 32;

  const std::string& text() const { return m_text; }
  size_t limit() const { return m_limit; }
  size_t cursor() const { return m_cursor; }
  size_t anchor() const { return m_anchor; }
  size_t selection_start() const { return m_anchor < m_cursor ? m_anchor : m_cursor; }
  size_t selection_end() const { return m_anchor < m_cursor ? m_cursor : m_anchor; }
  bool has_selection() const { return m_anchor != m_cursor; }
  std::string selected_text() const;
  bool insert_mode() const { return m_insert_mode; }
  void set_insert_mode(bool on) { m_insert_mode = on; }

  // Replaces the whole text, cut at the limit; the cursor goes to the start.
  EditResult set_text(std::string_view text);
  // A new limit; a longer text is cut to it.
  EditResult set_limit(size_t limit);

  // Typed or pasted text replaces the selection (in overwrite mode, the
  // characters under the cursor). Typed text that does not fit is refused
  // whole; pasted text is cut to what fits.
  EditResult type(std::string_view text);
  EditResult paste(std::string_view text);
  EditResult erase_selection();
  EditResult backspace();
  EditResult delete_forward();

  void move_to(size_t position, Extend extend);
  void move_left(Extend extend);
  void move_right(Extend extend);
  // Selection from anchor to cursor, each clamped into the text.
  void select(size_t anchor, size_t cursor);
  void select_all() { select(0, m_text.size()); }

  // Character boundaries around a position.
  size_t previous_boundary(size_t position) const;
  size_t next_boundary(size_t position) const;
  size_t clamp(size_t position) const;

 private:
  EditResult replace_selection(std::string_view text, bool cut_to_fit);

  std::string m_text;
  size_t m_limit = kDefaultLimit;
  size_t m_cursor = 0;  // where typing goes; the moving end of the selection
  size_t m_anchor = 0;  // the fixed end of the selection
  bool m_insert_mode = true;
};

// The utf-8 text of one typed character (Latin-1 and BMP code points).
std::string encode_character(unsigned character);

// The layer's own clipboard for text: cut, copy and paste between the
// controls of this process.
void set_clipboard_text(std::string text);
std::string clipboard_text();

}  // namespace os2::pm::controls
