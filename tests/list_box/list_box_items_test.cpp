// The LM_* messages on items: their answers, the error answers in the low
// 16 bits, buffer bounds, handles, selection walks and searching.
#include <cstring>

#include "list_box_fixture.h"

namespace listboxtest {
namespace {

// The tests send item messages to a list box, check the answer, then read texts, counts or
// selection back to see that the list really changed or, after an error, stayed as it was. Most go
// through the fixture's send, which cuts the answer to a ULONG; item handles need the full width
// and are read with WinSendMsg directly. What counts as failure depends on the message: some
// answer one of these codes, others answer 0 or null. State builds up within a test, so later
// expectations rest on earlier calls.
constexpr ULONG kNone = 0xFFFF, kMemError = 0xFFFE, kError = 0xFFFD;

TEST_F(ListBoxTest, InsertAnswersTheIndexOrAnError) {
  make_list();
  struct Row {
    SHORT where;
    const char* text;
    ULONG answer;
  };
  // Each row runs against what the rows before it left.
  const Row rows[] = {
      {LIT_END, "delta", 0},          {LIT_END, "bravo", 1},          {0, "alpha", 0},
      {3, "echo", 3},                 {5, "too far", kError},         {-7, "bad", kError},
  };
  // An index equal to the count is allowed and appends: "echo" goes in at 3 when three items
  // exist. With four items 5 is refused, and the count below shows that refused texts were not
  // added.
  for (const Row& r : rows) EXPECT_EQ(insert(r.text, r.where), r.answer) << r.text;
  EXPECT_EQ(send(LM_QUERYITEMCOUNT), 4u);
  EXPECT_EQ(text(0), "alpha");
  EXPECT_EQ(text(1), "delta");
  EXPECT_EQ(text(2), "bravo");
  EXPECT_EQ(text(3), "echo");
  EXPECT_EQ(send(LM_INSERTITEM, MPFROMSHORT(LIT_END), nullptr), kError) << "no text";
}

TEST_F(ListBoxTest, SortedInsertionIgnoresCase) {
  make_list();
  for (const char* t : {"mike", "Alpha", "zulu", "Kilo"}) insert(t, LIT_SORTASCENDING);
  // By byte values "Kilo" would sort before "bravo" and the answer would be 2. Ignoring case,
  // "bravo" follows "Alpha" directly at 1.
  EXPECT_EQ(insert("bravo", LIT_SORTASCENDING), 1u);
  std::vector<std::string> got;
  for (SHORT i = 0; i < 5; ++i) got.push_back(text(i));
  EXPECT_EQ(got, (std::vector<std::string>{"Alpha", "bravo", "Kilo", "mike", "zulu"}));
  make_list();
  for (const char* t : {"b", "C", "a"}) insert(t, LIT_SORTDESCENDING);
  // Here too case must not count: by byte values the capital "C" would come last in descending
  // order.
  EXPECT_EQ(text(0), "C");
  EXPECT_EQ(text(2), "a");
}

TEST_F(ListBoxTest, TheListHoldsAtMost32767Items) {
  make_list();
  // Updates are switched off so that the many insertions do not make the box redraw.
  WinEnableWindowUpdate(list, FALSE);
  // ASSERT ends the test at the first wrong answer instead of reporting thousands of them. The
  // limit is the largest signed 16-bit value, so indexes still fit a SHORT.
  for (int i = 0; i < 32767; ++i) ASSERT_EQ(insert("x"), static_cast<ULONG>(i));
  EXPECT_EQ(insert("one more"), kMemError);
  EXPECT_EQ(send(LM_QUERYITEMCOUNT), 32767u);
}

TEST_F(ListBoxTest, DeleteAnswersItemsLeft) {
  make_list();
  fill({"a", "b", "c"});
  EXPECT_EQ(send(LM_DELETEITEM, MPFROMSHORT(1)), 2u);
  EXPECT_EQ(text(1), "c");
  // Two items are left, so 2 is past the end. Insertion accepts an index equal to the count,
  // deletion does not.
  EXPECT_EQ(send(LM_DELETEITEM, MPFROMSHORT(2)), kError);
  EXPECT_EQ(send(LM_DELETEITEM, MPFROMSHORT(LIT_NONE)), kError);
  // The answer is a success flag here, not the number of items left, which is 0.
  EXPECT_EQ(send(LM_DELETEALL), 1u);
  EXPECT_EQ(send(LM_QUERYITEMCOUNT), 0u);
  EXPECT_EQ(send(LM_DELETEITEM, MPFROMSHORT(0)), kError);
  EXPECT_EQ(send(LM_QUERYTOPINDEX), kNone) << "an empty list has no top item";
}

TEST_F(ListBoxTest, ItemTextNeverOverrunsTheBuffer) {
  make_list();
  fill({"Hello", ""});
  struct Row {
    SHORT index;
    USHORT size;
    ULONG answer;
    const char* expected;  // null: the buffer is not touched
  };
  // The size includes the closing zero, and the answer does not: size 5 leaves room for "Hell" and
  // answers 4. Size 1 holds just the zero, and size 0 writes nothing at all. A bad index still
  // leaves an empty string in the buffer.
  const Row rows[] = {
      {0, 64, 5, "Hello"}, {0, 6, 5, "Hello"}, {0, 5, 4, "Hell"}, {0, 3, 2, "He"},
      {0, 1, 0, ""},       {0, 0, 0, nullptr}, {1, 10, 0, ""},    {2, 10, 0, ""},
  };
  for (const Row& r : rows) {
    char buffer[80];
    // The filler makes stray writes visible. The buffer is larger than the biggest size in the
    // table, so the byte at r.size can be checked.
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(send(LM_QUERYITEMTEXT, MPFROM2SHORT(r.index, r.size), MPFROMP(buffer)), r.answer)
        << r.index << "/" << r.size;
    if (!r.expected) {
      EXPECT_EQ(buffer[0], '#');
      continue;
    }
    EXPECT_STREQ(buffer, r.expected);
    EXPECT_EQ(buffer[r.size], '#') << "nothing written past the size";
  }
  EXPECT_EQ(send(LM_QUERYITEMTEXT, MPFROM2SHORT(0, 10), nullptr), 0u) << "no buffer";
}

TEST_F(ListBoxTest, TextLengthAndSetText) {
  make_list();
  fill({"abc"});
  EXPECT_EQ(send(LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(0)), 3u);
  // A bad index gives an error code here, while the text query answers 0 for the same mistake.
  EXPECT_EQ(send(LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(1)), kError);
  EXPECT_EQ(send(LM_SETITEMTEXT, MPFROMSHORT(0), MPFROMP("longer text")), 1u);
  EXPECT_EQ(send(LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(0)), 11u);
  EXPECT_EQ(send(LM_SETITEMTEXT, MPFROMSHORT(1), MPFROMP("x")), 0u);
}

TEST_F(ListBoxTest, HandlesArePointerSizedAndFollowTheirItems) {
  make_list();
  fill({"a", "b"});
  // A value with its high bits set would come back changed if it were cut to 32 bits on a 64-bit
  // build.
  auto big = reinterpret_cast<MPARAM>(~uintptr_t{0} - 5);
  EXPECT_EQ(send(LM_SETITEMHANDLE, MPFROMSHORT(1), big), 1u);
  EXPECT_EQ(send(LM_SETITEMHANDLE, MPFROMSHORT(2), big), 0u);
  EXPECT_EQ(WinSendMsg(list, LM_QUERYITEMHANDLE, MPFROMSHORT(1), nullptr), big);
  // An item without a handle and an index past the end both answer null, so the caller cannot tell
  // them apart.
  EXPECT_EQ(WinSendMsg(list, LM_QUERYITEMHANDLE, MPFROMSHORT(0), nullptr), nullptr);
  EXPECT_EQ(WinSendMsg(list, LM_QUERYITEMHANDLE, MPFROMSHORT(9), nullptr), nullptr);
  insert("first", 0);
  EXPECT_EQ(WinSendMsg(list, LM_QUERYITEMHANDLE, MPFROMSHORT(2), nullptr), big) << "moved down with its item";
}

TEST_F(ListBoxTest, SearchStringByFlags) {
  make_list();
  fill({"Editor", "EDITOR window", "mail", "Mailbox", "editor"});
  struct Row {
    USHORT flags;
    SHORT start;
    const char* text;
    ULONG answer;
  };
  // The start item is looked at last, if at all: from 0, "editor" finds item 4 although item 0
  // matches too. Without a flag the whole text must match, so case-sensitive "EDITOR" does not
  // find "EDITOR window".
  const Row rows[] = {
      {0, LIT_FIRST, "editor", 0},                        // whole text, any case
      {0, 0, "editor", 4},                                // starts after the start item
      {0, 4, "EDITOR", 0},                                // and wraps round
      {0, LIT_FIRST, "edit", kNone},                      // a part is no match without a flag
      {LSS_CASESENSITIVE, LIT_FIRST, "editor", 4},
      {LSS_CASESENSITIVE, LIT_FIRST, "EDITOR", kNone},
      {LSS_PREFIX, LIT_FIRST, "MAIL", 2},
      {LSS_PREFIX, 2, "mail", 3},
      {LSS_PREFIX | LSS_CASESENSITIVE, LIT_FIRST, "Mail", 3},
      {LSS_SUBSTRING, LIT_FIRST, "WINDOW", 1},
      {LSS_SUBSTRING, LIT_FIRST, "box", 3},
      {LSS_SUBSTRING | LSS_CASESENSITIVE, LIT_FIRST, "BOX", kNone},
      {0, 9, "mail", kError},                             // a start past the end
  };
  for (const Row& r : rows)
    EXPECT_EQ(send(LM_SEARCHSTRING, MPFROM2SHORT(r.flags, r.start), MPFROMP(r.text)), r.answer)
        << r.flags << " " << r.start << " " << r.text;
  EXPECT_EQ(send(LM_SEARCHSTRING, MPFROM2SHORT(0, LIT_FIRST), nullptr), kError);
  send(LM_DELETEALL);
  // In an empty list a search from LIT_FIRST is valid and merely finds nothing, unlike a missing
  // text or a start past the end.
  EXPECT_EQ(send(LM_SEARCHSTRING, MPFROM2SHORT(0, LIT_FIRST), MPFROMP("x")), kNone);
}

TEST_F(ListBoxTest, SingleSelectionTellsTheOwnerOfEachChange) {
  make_list();
  fill({"a", "b", "c"});
  log().clear();
  EXPECT_EQ(send(LM_SELECTITEM, MPFROMSHORT(1), MPFROMLONG(TRUE)), 1u);
  static const pmtest::Expected LM_SELECTITEM_seq[] = {
      {LM_SELECTITEM, pmtest::kSent, "list"},
      {WM_CONTROL, pmtest::kSent | pmtest::kMp1, "owner", (LN_SELECT << 16) | kId},
      {0}};
  CHECK_SEQUENCE(LM_SELECTITEM_seq);
  EXPECT_EQ(selection(), std::vector<int>{1});
  log().clear();
  send(LM_SELECTITEM, MPFROMSHORT(2), MPFROMLONG(TRUE));
  EXPECT_EQ(selection(), std::vector<int>{2}) << "one item at a time";
  send(LM_SELECTITEM, MPFROMSHORT(2), MPFROMLONG(TRUE));
  EXPECT_EQ(heard(LN_SELECT), 1) << "selecting the selected item changes nothing";
  // A refused index leaves the old selection in place, as the next query shows, and sends no
  // notice.
  EXPECT_EQ(send(LM_SELECTITEM, MPFROMSHORT(7), MPFROMLONG(TRUE)), 0u);
  EXPECT_EQ(send(LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST)), 2u);
  EXPECT_EQ(send(LM_QUERYSELECTION, MPFROMSHORT(2)), kNone) << "a walk from the selected item ends";
  EXPECT_EQ(send(LM_SELECTITEM, MPFROMSHORT(LIT_NONE), MPFROMLONG(FALSE)), 1u);
  // The two notices are the change from 1 to 2 and the clearing. Selecting 2 again and the refused
  // 7 add none.
  EXPECT_EQ(heard(LN_SELECT), 2);
  EXPECT_EQ(send(LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST)), kNone);
}

TEST_F(ListBoxTest, MultipleSelectionWalk) {
  make_list(LS_MULTIPLESEL);
  fill({"a", "b", "c", "d", "e"});
  // The items are selected out of order to show that the walk goes by index, not by time of
  // selection.
  for (SHORT i : {4, 1, 3}) send(LM_SELECTITEM, MPFROMSHORT(i), MPFROMLONG(TRUE));
  EXPECT_EQ(selection(), (std::vector<int>{1, 3, 4}));
  send(LM_SELECTITEM, MPFROMSHORT(3), MPFROMLONG(FALSE));
  EXPECT_EQ(selection(), (std::vector<int>{1, 4}));
  send(LM_DELETEITEM, MPFROMSHORT(0));
  EXPECT_EQ(selection(), (std::vector<int>{0, 3})) << "selection moves with the items";
  send(LM_SELECTITEM, MPFROMSHORT(LIT_NONE), MPFROMLONG(FALSE));
  EXPECT_TRUE(selection().empty());
  // Three selections, one deselection and the final clearing make five. Deleting an unselected
  // item sends no notice, though it shifts the selected indexes.
  EXPECT_EQ(heard(LN_SELECT), 5);
}

TEST_F(ListBoxTest, TopIndexIsKeptInRange) {
  make_list();
  for (int i = 0; i < 12; ++i) insert(std::to_string(i).c_str());
  log().clear();
  EXPECT_EQ(send(LM_SETTOPINDEX, MPFROMSHORT(4)), 1u);
  EXPECT_EQ(send(LM_QUERYTOPINDEX), 4u);
  EXPECT_EQ(heard(LN_SCROLL), 1);
  // Item 11 exists, so the request is adjusted: 12 items less 5 rows gives top 7. Index 12 does
  // not exist and is refused instead.
  send(LM_SETTOPINDEX, MPFROMSHORT(11));
  EXPECT_EQ(send(LM_QUERYTOPINDEX), 7u) << "the last page stays full";
  EXPECT_EQ(send(LM_SETTOPINDEX, MPFROMSHORT(12)), 0u);
  EXPECT_EQ(send(LM_SETITEMHEIGHT, MPFROMLONG(0)), 0u);
  send(LM_DELETEALL);
  fill({"x"});
  EXPECT_EQ(send(LM_QUERYTOPINDEX), 0u);
}

}  // namespace
}  // namespace listboxtest
