// The editing core as a state table: a start (text, limit, selection), one
// edit, and the text, cursor, anchor and result it must leave.
#include <gtest/gtest.h>

#include <functional>

#include "pm/controls/edit_line.h"

namespace fieldtest {
namespace {

using os2::pm::controls::EditLine;
using os2::pm::controls::EditResult;
using os2::pm::controls::Extend;

// One row: the line as it stands before the edit, the edit, and all it must leave. changed and
// overflow are independent: pasting "xyz" into "abcd" with a limit of 6 gives "abcdxy" and sets
// both.
struct Row {
  const char* name;
  const char* text;
  size_t limit;
  size_t anchor, cursor;
  std::function<EditResult(EditLine&)> edit;
  const char* after;
  size_t after_anchor, after_cursor;
  bool changed, overflow;
};

// The edit of the row that does nothing; that row shows that the setup alone leaves text and
// selection as given.
EditResult none(EditLine&) { return {}; }

TEST(EditLine, EditsByStartingState) {
  const Row rows[] = {
      {"typing inserts at the cursor", "abef", 32, 2, 2, [](EditLine& l) { return l.type("cd"); }, "abcdef", 4, 4,
       true, false},
      {"typing replaces the selection", "abXXef", 32, 2, 4, [](EditLine& l) { return l.type("cd"); }, "abcdef", 4,
       4, true, false},
      {"typing beyond the limit is refused whole", "abcd", 5, 4, 4, [](EditLine& l) { return l.type("xy"); },
       "abcd", 4, 4, false, true},
      {"typing into a full selection within the limit", "abcde", 5, 0, 5, [](EditLine& l) { return l.type("z"); },
       "z", 1, 1, true, false},
      {"paste is cut to what fits", "abcd", 6, 4, 4, [](EditLine& l) { return l.paste("xyz"); }, "abcdxy", 6, 6,
       true, true},
      {"backspace at the start does nothing", "abc", 32, 0, 0, [](EditLine& l) { return l.backspace(); }, "abc", 0,
       0, false, false},
      {"backspace erases a selection only", "abcd", 32, 1, 3, [](EditLine& l) { return l.backspace(); }, "ad", 1,
       1, true, false},
      {"delete at the end does nothing", "abc", 32, 3, 3, [](EditLine& l) { return l.delete_forward(); }, "abc", 3,
       3, false, false},
      {"overwrite replaces the characters after the cursor", "abcd", 32, 1, 1,
       [](EditLine& l) {
         // With insert mode off, X and Y take the places of b and c, and the cursor goes from 1 to
         // 3.
         l.set_insert_mode(false);
         return l.type("XY");
       },
       "aXYd", 3, 3, true, false},
      {"shift+right extends from the anchor", "abcd", 32, 1, 1,
       [](EditLine& l) {
         // The cursor goes from 1 to 3 in two steps while the anchor stays at 1.
         l.move_right(Extend::kYes);
         l.move_right(Extend::kYes);
         return EditResult{};
       },
       "abcd", 1, 3, false, false},
      {"left without shift lands at the selection's start", "abcd", 32, 3, 1,
       [](EditLine& l) {
         // The cursor is already at 1, the start of the selection, so the key only drops the
         // selection and does not go on to 0.
         l.move_left(Extend::kNo);
         return EditResult{};
       },
       "abcd", 1, 1, false, false},
      {"a shorter limit cuts the text", "abcdef", 32, 6, 6, [](EditLine& l) { return l.set_limit(3); }, "abc", 3, 3,
       true, true},
      {"set_text cuts at the limit and starts at 0", "", 4, 0, 0, [](EditLine& l) { return l.set_text("abcdef"); },
       "abcd", 0, 0, true, true},
      {"selection is clamped into the text", "abc", 32, 0, 0,
       [](EditLine& l) {
         l.select(1, 0xffff);
         return EditResult{};
       },
       "abc", 1, 3, false, false},
      {"nothing done", "abc", 32, 1, 2, none, "abc", 1, 2, false, false},
  };
  for (const Row& r : rows) {
    EditLine line;
    // The order matters: set_text cuts at the limit and puts the cursor at 0, so the limit comes
    // before it and the selection after it. The results of these steps are dropped; only the
    // edit's own is checked.
    line.set_limit(r.limit);
    line.set_text(r.text);
    line.select(r.anchor, r.cursor);
    EditResult result = r.edit(line);
    EXPECT_EQ(line.text(), r.after) << r.name;
    EXPECT_EQ(line.anchor(), r.after_anchor) << r.name;
    EXPECT_EQ(line.cursor(), r.after_cursor) << r.name;
    EXPECT_EQ(result.changed, r.changed) << r.name;
    EXPECT_EQ(result.overflow, r.overflow) << r.name;
  }
}

TEST(EditLine, MultiByteCharactersStayWhole) {
  const std::string word = "caf\xc3\xa9s";  // "cafés": the accent is two bytes
  EditLine line;
  line.set_text(word);
  line.move_to(word.size(), Extend::kNo);
  line.move_left(Extend::kNo);
  // The line is six bytes long: the first step goes from 6 to 5 over the s, the second from 5 to 3
  // over the accented letter.
  line.move_left(Extend::kNo);
  EXPECT_EQ(line.cursor(), 3u) << "one step over the two-byte character";
  line.move_to(4, Extend::kNo);
  EXPECT_EQ(line.cursor(), 3u) << "a position inside a character falls back to its start";
  line.move_to(5, Extend::kNo);
  // At 5 the cursor stands just behind the accented letter, and one backspace removes both its
  // bytes.
  EXPECT_TRUE(line.backspace().changed);
  EXPECT_EQ(line.text(), "cafs");

  // The limit counts bytes. Four would take "caf" and half of the accented letter, so the cut
  // falls back to three.
  line.set_limit(4);
  line.set_text(word);
  EXPECT_EQ(line.text(), "caf") << "the cut does not split a character";
  EXPECT_EQ(os2::pm::controls::encode_character(0xe9), "\xc3\xa9");
}

}  // namespace
}  // namespace fieldtest
