// Entry fields in a dialog: what the owner hears while the user types and
// edits, the text limit, read-only fields, scrolling, the dialog item
// calls, and the keys that go on to the owner or to a subclass.
#include "fields_fixture.h"

namespace fieldtest {
namespace {

using pmtest::Expected;
using pmtest::kMp1;
using pmtest::kOptional;
using pmtest::kSent;

// Builds the first parameter of a WM_CONTROL message: the notice code in the upper 16 bits and the
// control's id in the lower. Id 5 with code 4 gives 0x00040005. codes_from takes the same value
// apart again.
constexpr uintptr_t control(USHORT id, USHORT code) { return (static_cast<uintptr_t>(code) << 16) | id; }

class EntryFieldTest : public FieldsTest {
 protected:
  // WM_CONTROL codes the dialog heard from one control, in order.
  std::vector<USHORT> codes_from(USHORT id) const {
    std::vector<USHORT> codes;
    for (const auto& e : log().entries())
      if (e.hwnd == dlg && e.msg == WM_CONTROL && SHORT1FROMMP(e.mp1) == id) codes.push_back(SHORT2FROMMP(e.mp1));
    return codes;
  }
  MRESULT field(ULONG msg, MPARAM mp1 = nullptr, MPARAM mp2 = nullptr) { return send(ID_SUBSTRING, msg, mp1, mp2); }
  // The low word is the start of the selection and the high word its end, so 2u << 16 means from 0
  // to 2.
  ULONG selection() { return LONGFROMMR(field(EM_QUERYSEL)); }
};

TEST_F(EntryFieldTest, TypingAndEditingTellTheOwnerEveryChange) {
  ASSERT_NE(load(), 0u);
  // load has put the focus in this field and emptied the log, so the sequence below holds just
  // what typing causes: one notice for each letter.
  type("ab");
  static const Expected typing_seq[] = {
      {WM_CONTROL, kSent | kMp1, "dialog", control(ID_SUBSTRING, EN_CHANGE)},
      {WM_CONTROL, kSent | kMp1, "dialog", control(ID_SUBSTRING, EN_CHANGE)},
      {0}};
  CHECK_SEQUENCE(typing_seq);
  EXPECT_EQ(text(ID_SUBSTRING), "ab");

  vkey(VK_LEFT);
  vkey(VK_LEFT, KC_SHIFT);  // nothing changes: no notice
  vkey(VK_HOME);
  vkey(VK_END, KC_SHIFT);
  EXPECT_EQ(selection(), 2u << 16) << "shift+End selects from the start";
  static const Expected moves_seq[] = {{0}};
  CHECK_SEQUENCE(moves_seq);

  type("x");  // replaces the selection
  vkey(VK_BACKSPACE);
  vkey(VK_BACKSPACE);  // at the start already
  EXPECT_EQ(text(ID_SUBSTRING), "");
  // Replacing the selection by x is one change, not an erase and an insert. The first backspace is
  // the second change, and the one at the start adds none.
  EXPECT_EQ(codes_from(ID_SUBSTRING), (std::vector<USHORT>{EN_CHANGE, EN_CHANGE}));
  log().clear();

  type("abc");
  vkey(VK_HOME);
  vkey(VK_DELETE);
  EXPECT_EQ(text(ID_SUBSTRING), "bc");
  // Three letters and one delete; Home adds nothing.
  EXPECT_EQ(codes_from(ID_SUBSTRING).size(), 4u);
}

TEST_F(EntryFieldTest, SetAndQueryThroughTheDialogItemCalls) {
  ASSERT_NE(load(), 0u);
  EXPECT_FALSE(LONGFROMMR(field(EM_QUERYCHANGED)));
  ASSERT_TRUE(WinSetDlgItemText(dlg, ID_SUBSTRING, "Mail"));
  EXPECT_EQ(WinQueryDlgItemTextLength(dlg, ID_SUBSTRING), 4);
  char buffer[5];
  // Five bytes hold the four letters and the closing zero, which the returned count leaves out.
  EXPECT_EQ(WinQueryDlgItemText(dlg, ID_SUBSTRING, sizeof buffer, buffer), 4u);
  EXPECT_STREQ(buffer, "Mail");
  EXPECT_TRUE(LONGFROMMR(field(EM_QUERYCHANGED)));
  EXPECT_FALSE(LONGFROMMR(field(EM_QUERYCHANGED))) << "the question resets it";
  EXPECT_EQ(codes_from(ID_SUBSTRING), (std::vector<USHORT>{EN_CHANGE}));
  log().clear();

  // Emptying it, as the Window List page does after Add, is one more change.
  WinSetDlgItemText(dlg, ID_SUBSTRING, "");
  WinSetDlgItemText(dlg, ID_SUBSTRING, "");
  EXPECT_EQ(WinQueryDlgItemTextLength(dlg, ID_SUBSTRING), 0);
  EXPECT_EQ(codes_from(ID_SUBSTRING), (std::vector<USHORT>{EN_CHANGE})) << "setting the same text changes nothing";
  EXPECT_EQ(text(ID_CONTACT), "Write to the maker") << "the template's text";
}

TEST_F(EntryFieldTest, TextLimit) {
  ASSERT_NE(load(), 0u);
  std::string forty(40, 'x');
  WinSetDlgItemText(dlg, ID_SUBSTRING, forty.c_str());
  EXPECT_EQ(text(ID_SUBSTRING), std::string(32, 'x')) << "cut at the default limit";
  // The overflow is told before the change, and the part that fits is still set. Typing into the
  // full field below gives the overflow alone.
  EXPECT_EQ(codes_from(ID_SUBSTRING), (std::vector<USHORT>{EN_OVERFLOW, EN_CHANGE}));
  // Setting the text leaves the cursor at 0. Without End, the "yz" typed after the limit is raised
  // would not stand behind the 32 letters.
  vkey(VK_END);
  log().clear();
  type("y");
  EXPECT_EQ(text(ID_SUBSTRING).size(), 32u) << "typing into a full field is refused";
  EXPECT_EQ(codes_from(ID_SUBSTRING), (std::vector<USHORT>{EN_OVERFLOW}));

  EXPECT_TRUE(LONGFROMMR(field(EM_SETTEXTLIMIT, MPFROMSHORT(40))));
  type("yz");
  EXPECT_EQ(text(ID_SUBSTRING), std::string(32, 'x') + "yz");
  field(EM_SETTEXTLIMIT, MPFROMSHORT(3));
  EXPECT_EQ(text(ID_SUBSTRING), "xxx") << "a lower limit cuts the text";
}

TEST_F(EntryFieldTest, ReadOnlyFieldSelectsAndCopiesButDoesNotChange) {
  ASSERT_NE(load(), 0u);
  HWND contact = item(ID_CONTACT);
  WinSetFocus(HWND_DESKTOP, contact);
  // Drops the notice of the field getting the focus, which would otherwise show up in codes_from
  // below.
  log().clear();
  EXPECT_TRUE(LONGFROMMR(send(ID_CONTACT, EM_QUERYREADONLY)));
  type("q");
  vkey(VK_BACKSPACE);
  vkey(VK_DELETE);
  EXPECT_EQ(text(ID_CONTACT), "Write to the maker");
  EXPECT_TRUE(codes_from(ID_CONTACT).empty());
  EXPECT_FALSE(LONGFROMMR(send(ID_CONTACT, EM_CUT)));

  // Selects "Write", the first five characters. Copying must work although the field is read-only,
  // and the paste below proves what was copied.
  send(ID_CONTACT, EM_SETSEL, MPFROM2SHORT(0, 5));
  EXPECT_TRUE(LONGFROMMR(send(ID_CONTACT, EM_COPY)));
  WinSetFocus(HWND_DESKTOP, item(ID_SUBSTRING));
  EXPECT_TRUE(LONGFROMMR(field(EM_PASTE)));
  EXPECT_EQ(text(ID_SUBSTRING), "Write");

  EXPECT_TRUE(LONGFROMMR(send(ID_CONTACT, EM_SETREADONLY, MPFROMSHORT(FALSE)))) << "answers the old state";
  WinSetFocus(HWND_DESKTOP, contact);
  // Getting the focus selects the whole text, so without End the "!" would replace it instead of
  // following it.
  vkey(VK_END);
  type("!");
  EXPECT_EQ(text(ID_CONTACT), "Write to the maker!");
}

TEST_F(EntryFieldTest, UnreadableTextIsNotCopiedOut) {
  ASSERT_NE(load(), 0u);
  WinSetFocus(HWND_DESKTOP, item(ID_SECRET));
  type("pw");
  EXPECT_EQ(text(ID_SECRET), "pw");
  // Both letters are selected, so the refusals below cannot come from an empty selection.
  send(ID_SECRET, EM_SETSEL, MPFROM2SHORT(0, 2));
  EXPECT_FALSE(LONGFROMMR(send(ID_SECRET, EM_COPY)));
  EXPECT_FALSE(LONGFROMMR(send(ID_SECRET, EM_CUT)));
  EXPECT_EQ(text(ID_SECRET), "pw");
}

TEST_F(EntryFieldTest, AutoScrollKeepsTheCursorInSight) {
  ASSERT_NE(load(), 0u);
  // Thirty letters stay under the default limit of 32, so the text is kept whole and it is the
  // width that makes the field scroll.
  type("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
  USHORT first = SHORT1FROMMR(field(EM_QUERYFIRSTCHAR));
  EXPECT_GT(first, 0u) << "thirty wide letters do not fit";
  std::vector<USHORT> codes = codes_from(ID_SUBSTRING);
  EXPECT_NE(std::find(codes.begin(), codes.end(), EN_SCROLL), codes.end());
  log().clear();

  // The cursor returns to 0 in one step, which makes one scroll notice however far the text moves.
  vkey(VK_HOME);
  EXPECT_EQ(SHORT1FROMMR(field(EM_QUERYFIRSTCHAR)), 0u);
  EXPECT_EQ(codes_from(ID_SUBSTRING), (std::vector<USHORT>{EN_SCROLL}));
  log().clear();
  EXPECT_TRUE(LONGFROMMR(field(EM_SETFIRSTCHAR, MPFROMSHORT(3))));
  EXPECT_EQ(SHORT1FROMMR(field(EM_QUERYFIRSTCHAR)), 3u);
  field(EM_SETFIRSTCHAR, MPFROMSHORT(3));
  EXPECT_EQ(codes_from(ID_SUBSTRING), (std::vector<USHORT>{EN_SCROLL})) << "only a move is told";
}

TEST_F(EntryFieldTest, KeysItDoesNotUseGoToTheOwner) {
  ASSERT_NE(load(), 0u);
  type("a");
  log().clear();
  for (USHORT vk : {VK_NEWLINE, VK_ESC, VK_UP}) vkey(vk);
  int passed = 0;
  // Each comparison adds 0 or 1, so this counts the keys that arrived at the dialog itself; the
  // field had the focus and got them first.
  for (const auto& e : log().entries()) passed += e.hwnd == dlg && e.msg == WM_CHAR;
  EXPECT_EQ(passed, 3);
  vkey(VK_TAB);
  EXPECT_NE(focus(), item(ID_SUBSTRING)) << "Tab reached the dialog and moved the focus";
  EXPECT_EQ(text(ID_SUBSTRING), "a");
}

// The Window List page's subclass: Enter in the field adds, and the key
// goes no further.
PFNWP g_field_proc = nullptr;
// Stands in front of the field's own procedure. Pressing Enter, on the main keys or the number
// pad, sends CMD_ADD to the dialog and returns without calling g_field_proc, so the field cannot
// pass the key to its owner. Everything else, key releases included, goes on to the field.
MRESULT EXPENTRY enter_adds(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // This is a key only for WM_CHAR; for other messages mp2 means something else, so the value must
  // not be used before msg has been tested.
  USHORT vk = SHORT2FROMMP(mp2);
  if (msg == WM_CHAR && !(SHORT1FROMMP(mp1) & KC_KEYUP) && (vk == VK_NEWLINE || vk == VK_ENTER)) {
    WinSendMsg(WinQueryWindow(hwnd, QW_PARENT), WM_COMMAND, MPFROMSHORT(CMD_ADD), nullptr);
    return nullptr;
  }
  return g_field_proc(hwnd, msg, mp1, mp2);
}

TEST_F(EntryFieldTest, SubclassTakesEnter) {
  ASSERT_NE(load(), 0u);
  // The previous procedure must be kept before any further message reaches the field, because
  // enter_adds calls through it.
  g_field_proc = WinSubclassWindow(item(ID_SUBSTRING), enter_adds);
  ASSERT_NE(g_field_proc, nullptr);
  type("Mail");
  vkey(VK_NEWLINE);
  vkey(VK_ENTER);
  static const Expected enter_seq[] = {
      {WM_COMMAND, kSent | kMp1, "dialog", CMD_ADD},
      {WM_COMMAND, kSent | kMp1, "dialog", CMD_ADD},
      {0}};
  // Only the second pair of Enter keys is checked as a sequence. The owner's counter is not
  // cleared, so it holds both pairs, four in all.
  log().clear();
  vkey(VK_NEWLINE);
  vkey(VK_ENTER);
  CHECK_SEQUENCE(enter_seq);
  EXPECT_EQ(owner().adds, 4);
  EXPECT_EQ(text(ID_SUBSTRING), "Mail") << "the subclass passed the letters on";
}

TEST_F(EntryFieldTest, FocusNoticesAndTabSelectsTheText) {
  ASSERT_NE(load(), 0u);
  WinSetDlgItemText(dlg, ID_CONTACT, "abc");
  // Cleared after the text is set, so that its EN_CHANGE does not stand in front of the focus
  // notices.
  log().clear();
  WinSetFocus(HWND_DESKTOP, item(ID_CONTACT));
  static const Expected focus_seq[] = {
      {WM_CONTROL, kSent | kMp1, "dialog", control(ID_SUBSTRING, EN_KILLFOCUS)},
      {WM_CONTROL, kSent | kMp1, "dialog", control(ID_CONTACT, EN_SETFOCUS)},
      {WM_PAINT, kOptional},
      {0}};
  CHECK_SEQUENCE(focus_seq);
  // From 0 to 3: getting the focus selected all of "abc".
  EXPECT_EQ(LONGFROMMR(send(ID_CONTACT, EM_QUERYSEL)), 3u << 16);
}

TEST_F(EntryFieldTest, ClickPlacesTheCursorAndDragSelects) {
  ASSERT_NE(load(), 0u);
  WinSetDlgItemText(dlg, ID_SUBSTRING, "iiiiiiii");
  HWND f = item(ID_SUBSTRING);
  RECTL r = rect_of(f);
  point_at(f, 4, r.yTop / 2);  // left of the first letter's middle
  press();
  release();
  EXPECT_EQ(focus(), f);
  EXPECT_EQ(selection(), 0u);
  // Eight narrow letters end well before this point, so the press puts the cursor behind the last
  // one, at 8. The drag then leaves the cursor at 0 with the anchor at 8, and the query still
  // names the lower end first.
  point_at(f, r.xRight - 4, r.yTop / 2);
  press();
  point_at(f, 4, r.yTop / 2);
  release();
  EXPECT_EQ(selection(), 8u << 16) << "from the end back to the start";

  // A click into a long field from elsewhere lands where the user pointed,
  // not where selecting everything on the focus would have scrolled to.
  WinSetDlgItemText(dlg, ID_SUBSTRING, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
  // The focus has to be elsewhere, so that the same press both brings it to the field and places
  // the cursor.
  WinSetFocus(HWND_DESKTOP, item(ID_CONTACT));
  point_at(f, 4, r.yTop / 2);
  log().clear();
  press();
  release();
  EXPECT_EQ(selection(), 0u);
  EXPECT_EQ(SHORT1FROMMR(field(EM_QUERYFIRSTCHAR)), 0u);
  EXPECT_EQ(codes_from(ID_SUBSTRING), (std::vector<USHORT>{EN_SETFOCUS})) << "the text did not scroll on the way";
}

TEST_F(EntryFieldTest, NoDrawingWhileUpdatesAreOffThenOnce) {
  ASSERT_NE(load(), 0u);
  HWND f = item(ID_SUBSTRING);
  HWND spin = item(ID_DELAY);
  log().name(f, "field");
  log().name(spin, "spin");
  // Counts WM_PAINT for the field and the spin button together; the log runs on through the case,
  // so the final 2 also covers the time while updates were off.
  auto paints = [&] {
    int n = 0;
    for (const auto& e : log().entries()) n += (e.hwnd == f || e.hwnd == spin) && e.msg == WM_PAINT;
    return n;
  };
  WinEnableWindowUpdate(f, FALSE);
  WinEnableWindowUpdate(spin, FALSE);
  log().clear();
  for (const char* t : {"one", "two", "three"}) WinSetDlgItemText(dlg, ID_SUBSTRING, t);
  // Limits 0 to 10, then three steps up, so that the spin button too has something new to show
  // while it may not draw.
  send(ID_DELAY, SPBM_OVERRIDESETLIMITS, MPFROMLONG(10), MPFROMLONG(0));
  send(ID_DELAY, SPBM_SPINUP, MPFROMLONG(3));
  pmtest::pump(hab);
  EXPECT_EQ(paints(), 0);
  // The field is brought back by WinShowWindow and the spin button by WinEnableWindowUpdate;
  // either way must end in a single paint.
  WinShowWindow(f, TRUE);
  WinEnableWindowUpdate(spin, TRUE);
  pmtest::pump(hab);
  // Forces out whatever paint is still pending, so that a second one would be counted.
  WinUpdateWindow(dlg);
  EXPECT_EQ(paints(), 2) << "one paint each";
  EXPECT_EQ(text(ID_SUBSTRING), "three");
}

}  // namespace
}  // namespace fieldtest
