// The list box under the pointer and the keyboard, as a state table per
// selection style, plus Enter, double clicks, scrolling, focus notices and
// a subclass taking keys first.
#include "list_box_fixture.h"

namespace listboxtest {
namespace {

using pmtest::Expected;
using pmtest::kMp1;
using pmtest::kSent;

// The tests send mouse and key messages straight to the list box, query its selection and top
// index, and count in the message log what its owner heard. WinSendMsg returns after the message
// is handled, so results can be checked on the next line without pumping. The log keeps growing,
// so it is cleared just before the input whose notices are counted. Within a test the steps build
// on each other: cursor, selection and scroll position carry over, so reordering them changes the
// expected values.
TEST_F(ListBoxTest, ClicksAndKeysBySelectionStyle) {
  struct Row {
    const char* name;
    ULONG style;
    std::vector<int> after_click, after_second_click, after_down, after_space, after_letter;
    int notices;  // LN_SELECT heard by the owner over the whole script
  };
  // Click row 1, click row 3, Down, Space, then the letter "a".
  const Row rows[] = {
      {"single", 0, {1}, {3}, {4}, {4}, {5}, 5},
      {"multiple", LS_MULTIPLESEL, {1}, {1, 3}, {1, 3}, {1, 3, 4}, {1, 3, 4}, 4},
  };
  for (const Row& r : rows) {
    make_list(r.style);
    fill({"one", "two", "three", "four", "five", "alpha", "beta"});
    log().clear();
    WinSendMsg(list, WM_BUTTON1DOWN, row_point(1), nullptr);
    WinSendMsg(list, WM_BUTTON1UP, row_point(1), nullptr);
    EXPECT_EQ(selection(), r.after_click) << r.name;
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), list) << r.name << ": a click takes the focus";
    WinSendMsg(list, WM_BUTTON1DOWN, row_point(3), nullptr);
    EXPECT_EQ(selection(), r.after_second_click) << r.name;
    // Down selects the next item in the single style, but with multiple selection it moves just
    // the cursor, which Space then toggles.
    vkey(VK_DOWN);
    EXPECT_EQ(selection(), r.after_down) << r.name;
    vkey(VK_SPACE);
    EXPECT_EQ(selection(), r.after_space) << r.name;
    // The capital finds "alpha", item 5, so case is ignored. Five rows show, so making item 5
    // visible moves the top to 1.
    character('A');
    EXPECT_EQ(selection(), r.after_letter) << r.name;
    EXPECT_EQ(send(LM_QUERYTOPINDEX), 1u) << r.name << ": the cursor on row 5 scrolled one row";
    WinSendMsg(list, WM_BUTTON1DOWN, row_point(0), nullptr);  // item 1 is in row 0 now
    EXPECT_EQ(selection().front(), r.style ? 3 : 1) << r.name;
    // Single style counts 1, 3, 4, 5 and 1 again, as Space changes nothing. Multiple style counts
    // two clicks, Space and the last click, which deselects item 1.
    EXPECT_EQ(heard(LN_SELECT), r.notices) << r.name;
  }
}

TEST_F(ListBoxTest, KeysMoveTheSelectionAndScroll) {
  make_list();
  for (int i = 0; i < 20; ++i) insert(("item " + std::to_string(i)).c_str());
  struct Row {
    USHORT vk;
    int selected, top;
  };
  // Five rows show; the cursor starts on item 0.
  const Row rows[] = {{VK_DOWN, 1, 0}, {VK_END, 19, 15},   {VK_UP, 18, 15},     {VK_PAGEUP, 14, 14},
                      {VK_HOME, 0, 0}, {VK_PAGEDOWN, 4, 0}, {VK_PAGEDOWN, 8, 4}, {VK_UP, 7, 4}};
  // A page is four items, one less than the rows shown: 18 goes up to 14, and 4 goes down to 8.
  // The top moves no further than needed, so item 8 as the last of five rows gives top 4.
  for (const Row& r : rows) {
    vkey(r.vk);
    EXPECT_EQ(send(LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST)), static_cast<ULONG>(r.selected)) << r.vk;
    EXPECT_EQ(send(LM_QUERYTOPINDEX), static_cast<ULONG>(r.top)) << r.vk;
  }
}

TEST_F(ListBoxTest, SpaceAsACharacterTogglesToo) {
  make_list(LS_MULTIPLESEL);
  fill({"a", "b"});
  // Nothing is selected at first, but the cursor is on item 0, so the first space selects that
  // item and the second clears it.
  character(' ');
  EXPECT_EQ(selection(), std::vector<int>{0});
  character(' ');
  EXPECT_TRUE(selection().empty());
}

TEST_F(ListBoxTest, EnterAndDoubleClickSendEnter) {
  make_list();
  fill({"a", "b"});
  log().clear();
  vkey(VK_ENTER);
  static const Expected enter_key_seq[] = {
      {WM_CHAR, kSent, "list"}, {WM_CONTROL, kSent | kMp1, "owner", (LN_ENTER << 16) | kId}, {0}};
  CHECK_SEQUENCE(enter_key_seq);
  log().clear();
  WinSendMsg(list, WM_BUTTON1DBLCLK, row_point(1), nullptr);
  EXPECT_EQ(heard(LN_ENTER), 1);
  EXPECT_EQ(send(LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST)), 1u) << "the double-clicked item is selected";
  // Row 4 lies inside the box, but two items fill just rows 0 and 1, so the count stays at one.
  WinSendMsg(list, WM_BUTTON1DBLCLK, row_point(4), nullptr);
  EXPECT_EQ(heard(LN_ENTER), 1) << "not below the last item";
}

TEST_F(ListBoxTest, KeysItDoesNotUseGoToTheOwner) {
  make_list();
  fill({"a"});
  for (USHORT vk : {VK_TAB, VK_ESC, VK_DELETE, VK_INSERT, VK_F11}) {
    log().clear();
    vkey(vk);
    int to_owner = 0;
    for (const auto& e : log().entries()) to_owner += e.hwnd == client && e.msg == WM_CHAR;
    EXPECT_EQ(to_owner, 1) << vk;
  }
  log().clear();
  // The counter-check: a key the list box uses stays with it, even though a single item leaves
  // Down no next row.
  vkey(VK_DOWN);
  for (const auto& e : log().entries()) EXPECT_FALSE(e.hwnd == client && e.msg == WM_CHAR);
}

TEST_F(ListBoxTest, ScrollBarClicks) {
  make_list();
  for (int i = 0; i < 12; ++i) insert(std::to_string(i).c_str());
  // These points lie inside the 2-pixel border, near the middle of the bar's width, on the arrows
  // at its two ends.
  const SHORT bar_x = 150 - 2 - 5, up_y = kBoxHeight - 2 - 4, down_y = 2 + 4;
  log().clear();
  WinSendMsg(list, WM_BUTTON1DOWN, MPFROM2SHORT(bar_x, down_y), nullptr);
  EXPECT_EQ(send(LM_QUERYTOPINDEX), 1u);
  EXPECT_EQ(heard(LN_SCROLL), 1);
  WinSendMsg(list, WM_BUTTON1DOWN, MPFROM2SHORT(bar_x, up_y), nullptr);
  EXPECT_EQ(send(LM_QUERYTOPINDEX), 0u);
  WinSendMsg(list, WM_BUTTON1DOWN, MPFROM2SHORT(bar_x, down_y + 16), nullptr);  // the track below the thumb
  EXPECT_EQ(send(LM_QUERYTOPINDEX), 5u) << "a page";
  EXPECT_TRUE(selection().empty()) << "scrolling selects nothing";
  send(LM_DELETEALL);
  fill({"few"});
  // This x was on the bar before. With one item there is no bar, and y 92 falls in row 0, which
  // spans 82 to 102.
  WinSendMsg(list, WM_BUTTON1DOWN, MPFROM2SHORT(bar_x, kBoxHeight - 12), nullptr);
  EXPECT_EQ(selection(), std::vector<int>{0}) << "no bar when all fits: the row takes the click";
}

TEST_F(ListBoxTest, DraggingTheThumbScrolls) {
  make_list();
  for (int i = 0; i < 12; ++i) insert(std::to_string(i).c_str());
  const SHORT bar_x = 150 - 2 - 5, thumb_y = kBoxHeight - 2 - 14 - 5;  // just under the up arrow
  WinSendMsg(list, WM_BUTTON1DOWN, MPFROM2SHORT(bar_x, thumb_y), nullptr);
  EXPECT_EQ(send(LM_QUERYTOPINDEX), 0u) << "a press on the thumb alone does not scroll";
  // The lowest point gives the last full page: 12 items less 5 rows is top 7.
  WinSendMsg(list, WM_MOUSEMOVE, MPFROM2SHORT(bar_x, 0), nullptr);
  EXPECT_EQ(send(LM_QUERYTOPINDEX), 7u) << "dragged to the bottom";
  WinSendMsg(list, WM_MOUSEMOVE, MPFROM2SHORT(bar_x, thumb_y + 20), nullptr);
  EXPECT_EQ(send(LM_QUERYTOPINDEX), 0u) << "and back past the top";
  WinSendMsg(list, WM_BUTTON1UP, MPFROM2SHORT(bar_x, thumb_y), nullptr);
  // The button is up, so the same move that scrolled to 7 before must now do nothing.
  WinSendMsg(list, WM_MOUSEMOVE, MPFROM2SHORT(bar_x, 0), nullptr);
  EXPECT_EQ(send(LM_QUERYTOPINDEX), 0u) << "released";
}

TEST_F(ListBoxTest, FocusNotices) {
  make_list();
  log().clear();
  WinSetFocus(HWND_DESKTOP, list);
  WinSetFocus(HWND_DESKTOP, client);
  EXPECT_EQ(heard(LN_SETFOCUS), 1);
  EXPECT_EQ(heard(LN_KILLFOCUS), 1);
}

// A window procedure gets no context argument, so the procedure it forwards to is kept in a
// global.
PFNWP g_previous = nullptr;
int g_deletes = 0;

// As the product's subclass does: takes Delete, passes every key on.
MRESULT EXPENTRY taking_delete(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // The key code in mp2 counts only when the virtual key flag is set, so that flag is tested
  // first.
  if (msg == WM_CHAR && (SHORT1FROMMP(mp1) & KC_VIRTUALKEY) && SHORT2FROMMP(mp2) == VK_DELETE) {
    ++g_deletes;
    // This message goes to the same window, so it passes through this procedure again and on to
    // the list box. Not being WM_CHAR, it cannot start another deletion.
    WinSendMsg(hwnd, LM_DELETEITEM, MPFROMSHORT(0), nullptr);
  }
  return g_previous(hwnd, msg, mp1, mp2);
}

TEST_F(ListBoxTest, SubclassSeesKeysFirst) {
  make_list();
  fill({"a", "b"});
  g_previous = WinSubclassWindow(list, taking_delete);
  ASSERT_NE(g_previous, nullptr);
  vkey(VK_DELETE);
  vkey(VK_DOWN);
  EXPECT_EQ(g_deletes, 1);
  EXPECT_EQ(send(LM_QUERYITEMCOUNT), 1u);
  EXPECT_EQ(text(0), "b");
}

}  // namespace
}  // namespace listboxtest
