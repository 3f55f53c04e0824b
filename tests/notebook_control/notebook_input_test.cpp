// The notebook's keyboard and pointer: turning keys on the tabs, keys it
// leaves to its owner, clicks on tabs, and help asked of the notebook.
#include "notebook_fixture.h"

namespace nbtest {
namespace {

using pmtest::Expected;
using pmtest::kMp1;
using pmtest::kMp2;
using pmtest::kSent;

POINTL centre(const os2::gpi::Rect& r) { return {(r.left + r.right) / 2, (r.bottom + r.top) / 2}; }

int chars_heard_by_owner() {
  int n = 0;
  for (const auto& e : pmtest::MessageLog::instance().named_entries())
    n += e.msg == WM_CHAR && pmtest::MessageLog::instance().role_of(e.hwnd) == "owner";
  return n;
}

TEST_F(NotebookTest, KeysOnTheTabsTurnMajorTabs) {
  std::vector<ULONG> ids = add_pages(3);
  // A minor page inside the first tab is skipped by the tab keys.
  ULONG minor = LONGFROMMR(send(BKM_INSERTPAGE, MPFROMLONG(ids[0]), MPFROM2SHORT(BKA_MINOR, BKA_NEXT)));
  WinSetFocus(HWND_DESKTOP, notebook);
  struct Row {
    const char* what;
    USHORT vk, flags;
    size_t expected_top;  // index into ids
    int owner_chars;      // WM_CHAR passed on (down and up)
  };
  const Row rows[] = {
      {"Right", VK_RIGHT, 0, 1, 0},
      {"Right again", VK_RIGHT, 0, 2, 0},
      {"Right at the last tab", VK_RIGHT, 0, 2, 0},
      {"Left", VK_LEFT, 0, 1, 0},
      {"Ctrl+PageUp", VK_PAGEUP, KC_CTRL, 0, 0},
      {"Ctrl+PageDown", VK_PAGEDOWN, KC_CTRL, 1, 0},
      {"Tab goes to the owner", VK_TAB, 0, 1, 2},
      {"Backtab goes to the owner", VK_BACKTAB, KC_SHIFT, 1, 2},
      {"Down goes to the owner", VK_DOWN, 0, 1, 2},
      {"Alt+Left goes to the owner", VK_LEFT, KC_ALT, 1, 2},
  };
  for (const Row& r : rows) {
    log().clear();
    key(r.vk, r.flags);
    EXPECT_EQ(top(), ids[r.expected_top]) << r.what;
    EXPECT_EQ(chars_heard_by_owner(), r.owner_chars) << r.what;
    EXPECT_EQ(focus(), notebook) << r.what;
  }

  // From the minor page, Right goes to the tab after the minor page's own.
  ASSERT_TRUE(turn(minor));
  key(VK_RIGHT);
  EXPECT_EQ(top(), ids[1]);
}

TEST_F(NotebookTest, ClickOnATabTurnsToItAndTakesTheFocus) {
  std::vector<ULONG> ids = add_pages(4);
  os2::pm::controls::NotebookLayout layout = os2::pm::controls::notebook_layout_of(notebook);
  ASSERT_EQ(layout.tabs.size(), 4u);
  for (const auto& tab : layout.tabs) {
    EXPECT_EQ(tab.width(), 80);
    EXPECT_EQ(tab.height(), 25);
  }
  ASSERT_NE(focus(), notebook);

  click(centre(layout.tabs[2]));
  EXPECT_EQ(top(), ids[2]);
  EXPECT_EQ(focus(), notebook);
  EXPECT_EQ(heard_codes(), (std::vector<USHORT>{BKN_PAGESELECTEDPENDING, BKN_PAGESELECTED}));

  // The top page's tab again, and a point on the page, turn nothing.
  owner_script().heard.clear();
  click(centre(layout.tabs[2]));
  click(centre(layout.page_area));
  EXPECT_TRUE(owner_script().heard.empty());
  EXPECT_EQ(top(), ids[2]);

  // The tab's edge pixels belong to it; the pixel right of the last tab does not.
  click({layout.tabs[0].left, layout.tabs[0].top - 1});
  EXPECT_EQ(top(), ids[0]);
  click({layout.tabs[3].right, layout.tabs[3].bottom + 2});
  EXPECT_EQ(top(), ids[0]);
}

TEST_F(NotebookTest, ClickOnADisabledNotebookDoesNothing) {
  std::vector<ULONG> ids = add_pages(2);
  WinEnableWindow(notebook, FALSE);
  click(centre(os2::pm::controls::notebook_layout_of(notebook).tabs[1]));
  EXPECT_EQ(top(), ids[0]);
  EXPECT_TRUE(owner_script().heard.empty());
}

TEST_F(NotebookTest, HelpOnTheNotebookNamesTheTopPage) {
  std::vector<ULONG> ids = add_pages(3);
  ASSERT_TRUE(turn(ids[1]));
  log().clear();
  WinSendMsg(notebook, WM_HELP, nullptr, nullptr);
  static const Expected WM_HELP_seq[] = {
      {WM_HELP, kSent, "notebook"},
      {WM_CONTROL, kSent | kMp1 | kMp2, "owner", (uintptr_t{BKN_HELP} << 16) | kNotebookId, ids[1]},
      {0}};
  CHECK_SEQUENCE(WM_HELP_seq);
}

}  // namespace
}  // namespace nbtest
