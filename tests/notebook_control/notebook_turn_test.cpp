// Turning pages: the order and contents of the notices, a refused turn,
// the owner loading a page's window while the turn is pending, and the
// page window kept at the page area's size on turning and on resizing.
#include "notebook_fixture.h"

namespace nbtest {
namespace {

using pmtest::Expected;
using pmtest::kMp1;
using pmtest::kMp2;
using pmtest::kSent;

// A WM_CONTROL message carries the control's id in the low 16 bits of mp1 and the notice code in
// the high 16, so code 3 gives 0x30000 | kNotebookId. The code is widened before the shift, so
// that a code with its top bit set cannot overflow an int.
constexpr uintptr_t notice(USHORT code) { return (uintptr_t{code} << 16) | kNotebookId; }

// The first page added is on top at the start, so the turn leaves ids[0] for ids[2]. Both pages
// have windows, to show that one is hidden and the other shown and sized.
TEST_F(NotebookTest, TurnSendsPendingThenSelected) {
  std::vector<ULONG> ids = add_pages(4);
  HWND w0 = make_page_window(), w2 = make_page_window();
  send(BKM_SETPAGEWINDOWHWND, MPFROMLONG(ids[0]), MPFROMHWND(w0));
  send(BKM_SETPAGEWINDOWHWND, MPFROMLONG(ids[2]), MPFROMHWND(w2));
  // Attaching the windows has already sent messages, which would stand before the turn in the
  // checked sequence.
  log().clear();
  owner_script().heard.clear();

  EXPECT_TRUE(turn(ids[2]));
  static const Expected BKM_TURNTOPAGE_seq[] = {
      {BKM_TURNTOPAGE, kSent, "notebook"},
      {WM_CONTROL, kSent | kMp1, "owner", notice(BKN_PAGESELECTEDPENDING)},
      {WM_CONTROL, kSent | kMp1, "owner", notice(BKN_PAGESELECTED)},
      {0}};
  CHECK_SEQUENCE(BKM_TURNTOPAGE_seq);
  // Without the count, the loop below would pass on an empty list. Both notices must carry the
  // same pair of ids, although the second arrives when the turn is done.
  ASSERT_EQ(owner_script().heard.size(), 2u);
  for (const Heard& h : owner_script().heard) {
    EXPECT_EQ(h.select.hwndBook, notebook);
    EXPECT_EQ(h.select.ulPageIdCur, ids[0]);
    EXPECT_EQ(h.select.ulPageIdNew, ids[2]);
  }
  EXPECT_EQ(top(), ids[2]);
  EXPECT_FALSE(WinIsWindowVisible(w0));
  EXPECT_TRUE(WinIsWindowVisible(w2));
  EXPECT_EQ(window_rect_in_notebook(w2), page_area());

  // Turning to the page on top asks the owner again (it refreshes the page then).
  owner_script().heard.clear();
  EXPECT_TRUE(turn(ids[2]));
  EXPECT_EQ(heard_codes(), (std::vector<USHORT>{BKN_PAGESELECTEDPENDING, BKN_PAGESELECTED}));
  EXPECT_TRUE(WinIsWindowVisible(w2));
}

// The owner can stop a turn in two ways, by its answer to the pending notice or by deleting the
// target page while that notice is handled. In both cases the turn reports FALSE and the old page
// keeps its visible window.
TEST_F(NotebookTest, OwnerRefusingKeepsTheCurrentPage) {
  std::vector<ULONG> ids = add_pages(2);
  HWND w0 = make_page_window();
  send(BKM_SETPAGEWINDOWHWND, MPFROMLONG(ids[0]), MPFROMHWND(w0));
  owner_script().refuse = true;
  log().clear();

  EXPECT_FALSE(turn(ids[1]));
  // The list ends at the pending notice: after a refusal no BKN_PAGESELECTED may follow.
  static const Expected refused_turn_seq[] = {
      {BKM_TURNTOPAGE, kSent, "notebook"},
      {WM_CONTROL, kSent | kMp1, "owner", notice(BKN_PAGESELECTEDPENDING)},
      {0}};
  CHECK_SEQUENCE(refused_turn_seq);
  EXPECT_EQ(top(), ids[0]);
  EXPECT_TRUE(WinIsWindowVisible(w0));

  // An owner that deletes the page it is being turned to refuses the turn as well.
  owner_script().refuse = false;
  // The deletion is a sent message, so it runs nested inside the BKM_TURNTOPAGE still in progress,
  // and the page the notebook is turning to is gone when the notice returns. BKN_PAGEDELETED is
  // therefore heard after the pending notice and before the turn has ended.
  owner_script().on_pending = [&](const PAGESELECTNOTIFY& n) {
    WinSendMsg(n.hwndBook, BKM_DELETEPAGE, MPFROMLONG(n.ulPageIdNew), MPFROMSHORT(BKA_SINGLE));
  };
  owner_script().heard.clear();
  EXPECT_FALSE(turn(ids[1]));
  EXPECT_EQ(heard_codes(), (std::vector<USHORT>{BKN_PAGESELECTEDPENDING, BKN_PAGEDELETED}));
  EXPECT_EQ(top(), ids[0]);
  EXPECT_TRUE(WinIsWindowVisible(w0));
}

TEST_F(NotebookTest, OwnerLoadsThePageWindowWhilePending) {
  std::vector<ULONG> ids = add_pages(4);
  HWND loaded = 0;
  // As the settings notebook does, with a window made (here) as the client's
  // child, which the notebook adopts.
  owner_script().on_pending = [&](const PAGESELECTNOTIFY& n) {
    // A page that has its window is left alone, so `loaded` changes only when a new window is
    // made.
    if (hwnd_from(WinSendMsg(n.hwndBook, BKM_QUERYPAGEWINDOWHWND, MPFROMLONG(n.ulPageIdNew), nullptr))) return;
    loaded = WinCreateWindow(client, pmtest::kRecorderClass, "", 0, 0, 0, 50, 50, n.hwndBook, HWND_TOP, 7, nullptr,
                             nullptr);
    WinSendMsg(n.hwndBook, BKM_SETPAGEWINDOWHWND, MPFROMLONG(n.ulPageIdNew), MPFROMHWND(loaded));
    // The focus is moved in the middle of the turn; the check after the turn shows that finishing
    // it does not take the focus away again.
    WinSetFocus(HWND_DESKTOP, n.hwndBook);
  };

  // ids[0] is on top already. Turning to it still sends the pending notice, and that is how the
  // first page gets its window.
  EXPECT_TRUE(turn(ids[0]));
  ASSERT_NE(loaded, 0u);
  // The window was created under the client, so this parent shows that BKM_SETPAGEWINDOWHWND moved
  // it into the notebook.
  EXPECT_EQ(WinQueryWindow(loaded, QW_PARENT), notebook);
  EXPECT_TRUE(WinIsWindowVisible(loaded));
  EXPECT_EQ(window_rect_in_notebook(loaded), page_area());
  EXPECT_EQ(focus(), notebook);

  // The next turn overwrites `loaded`, and the old handle is needed to see that its window was
  // hidden.
  HWND first = loaded;
  EXPECT_TRUE(turn(ids[3]));
  EXPECT_NE(loaded, first);
  EXPECT_FALSE(WinIsWindowVisible(first));
  EXPECT_TRUE(WinIsWindowVisible(loaded));
  EXPECT_EQ(hwnd_from(send(BKM_QUERYPAGEWINDOWHWND, MPFROMLONG(ids[3]))), loaded);
}

// What happens to a window depends on its page: on the top page it is shown and sized without a
// turn, and the one it replaces is hidden; on another page it is hidden until that page is turned
// to. The message answers FALSE for an unknown page or a bad window.
TEST_F(NotebookTest, WindowGivenToTheTopPageShowsAtOnce) {
  std::vector<ULONG> ids = add_pages(2);
  HWND a = make_page_window(), b = make_page_window(), hidden = make_page_window();
  send(BKM_SETPAGEWINDOWHWND, MPFROMLONG(ids[0]), MPFROMHWND(a));
  EXPECT_TRUE(WinIsWindowVisible(a));
  EXPECT_EQ(window_rect_in_notebook(a), page_area());
  send(BKM_SETPAGEWINDOWHWND, MPFROMLONG(ids[0]), MPFROMHWND(b));
  EXPECT_FALSE(WinIsWindowVisible(a)) << "replaced";
  EXPECT_TRUE(WinIsWindowVisible(b));
  // Made visible beforehand, so that the check below shows the notebook hiding it.
  WinShowWindow(hidden, TRUE);
  EXPECT_TRUE(LONGFROMMR(send(BKM_SETPAGEWINDOWHWND, MPFROMLONG(ids[1]), MPFROMHWND(hidden))));
  EXPECT_FALSE(WinIsWindowVisible(hidden)) << "not the top page";
  EXPECT_FALSE(LONGFROMMR(send(BKM_SETPAGEWINDOWHWND, MPFROMLONG(9999), MPFROMHWND(hidden))));
  EXPECT_FALSE(LONGFROMMR(send(BKM_SETPAGEWINDOWHWND, MPFROMLONG(ids[1]), MPFROMHWND(0xdead))));
  // A top-level window cannot become the notebook's child here: refused, the page keeps its window.
  HWND top_level = WinCreateWindow(HWND_DESKTOP, pmtest::kRecorderClass, "", 0, 0, 0, 50, 50, 0, HWND_TOP, 0,
                                   nullptr, nullptr);
  EXPECT_FALSE(LONGFROMMR(send(BKM_SETPAGEWINDOWHWND, MPFROMLONG(ids[0]), MPFROMHWND(top_level))));
  EXPECT_EQ(hwnd_from(send(BKM_QUERYPAGEWINDOWHWND, MPFROMLONG(ids[0]))), b);
  // The notebook refused this window and did not become its parent, so it would not go away with
  // the notebook.
  WinDestroyWindow(top_level);
}

TEST_F(NotebookTest, ResizingKeepsThePageWindowOnThePageArea) {
  std::vector<ULONG> ids = add_pages(1);
  // Inserted with BKA_MAJOR alone, so the notebook must not size this page's window.
  ULONG fixed = LONGFROMMR(send(BKM_INSERTPAGE, nullptr, MPFROM2SHORT(BKA_MAJOR, BKA_LAST)));
  HWND w = make_page_window(), own_size = make_page_window();
  send(BKM_SETPAGEWINDOWHWND, MPFROMLONG(ids[0]), MPFROMHWND(w));
  owner_script().heard.clear();

  // Only SWP_SIZE is given, so the position 5, 40 is ignored and just the size of 300 by 250 takes
  // effect.
  WinSetWindowPos(notebook, 0, 5, 40, 300, 250, SWP_SIZE);
  EXPECT_EQ(window_rect_in_notebook(w), page_area());
  EXPECT_EQ(page_area().xRight, window_rect_in_notebook(w).xRight);
  // One resize gives exactly one notice. The assertion also guards the heard[0] access that
  // follows.
  ASSERT_EQ(heard_codes(), std::vector<USHORT>{BKN_NEWPAGESIZE});
  EXPECT_EQ(owner_script().heard[0].mp2, notebook);

  // A page without BKA_AUTOPAGESIZE keeps the size its owner gave the window.
  WinSetWindowPos(own_size, 0, 30, 30, 77, 66, SWP_MOVE | SWP_SIZE);
  send(BKM_SETPAGEWINDOWHWND, MPFROMLONG(fixed), MPFROMHWND(own_size));
  EXPECT_TRUE(turn(fixed));
  // Origin 30, 30 and size 77 by 66 give a right edge of 30 + 77 = 107 and a top of 30 + 66 = 96,
  // the rectangle set before the page took the window.
  EXPECT_EQ(window_rect_in_notebook(own_size), (RECTL{30, 30, 107, 96}));
  EXPECT_FALSE(WinIsWindowVisible(w));
}

TEST_F(NotebookTest, FocusInsideAPageLeavingTheTopReturnsToTheTabs) {
  std::vector<ULONG> ids = add_pages(2);
  HWND w = make_page_window();
  send(BKM_SETPAGEWINDOWHWND, MPFROMLONG(ids[0]), MPFROMHWND(w));
  WinSetFocus(HWND_DESKTOP, w);
  // If the focus were not in the page here, the last check could pass without the turn having
  // moved it.
  ASSERT_EQ(focus(), w);
  // ids[1] has no window that could take the focus, so it has to go to the notebook itself.
  EXPECT_TRUE(turn(ids[1]));
  EXPECT_EQ(focus(), notebook);
}

}  // namespace
}  // namespace nbtest
