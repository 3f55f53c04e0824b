// What the frame says to the notebook and the pages, in order: the set-up
// of the notebook and its four pages, and a page's first and later
// selection. Only the notebook's messages, UM_REFRESH and the selection
// notice are kept from the log; the controls' own traffic is left out.
#include "frame_fixture.h"
#include "message_log.h"

namespace frame_test {
namespace {

using pmtest::Expected;
using pmtest::kMp1;
using pmtest::kMp2;
using pmtest::kSent;

class FrameSequence : public FrameTest {
 protected:
  // The log is one instance shared by all tests, so it is stopped first and the messages of the
  // teardown are not recorded.
  void TearDown() override {
    pmtest::MessageLog::instance().stop();
    FrameTest::TearDown();
  }
  static pmtest::MessageLog& Log() { return pmtest::MessageLog::instance(); }
  // Keeps the notebook messages (BKM_*), UM_REFRESH and WM_CONTROL.
  static void KeepFrameTraffic() {
    // A copy is taken because the log is cleared before the entries to keep are added back, in
    // their old order.
    std::vector<pmtest::Logged> all = Log().entries();
    Log().clear();
    for (const pmtest::Logged& e : all) {
      // Relies on the notebook's message codes forming one unbroken range between these two.
      bool notebook = e.msg >= BKM_CALCPAGERECT && e.msg <= BKM_QUERYSTATUSLINETEXT;
      if (notebook || e.msg == UM_REFRESH || e.msg == WM_CONTROL) Log().add(e);
    }
  }
};

uintptr_t Mp(MPARAM mp) { return reinterpret_cast<uintptr_t>(mp); }
uintptr_t Ptr(const void* p) { return reinterpret_cast<uintptr_t>(p); }

// A client of our own, so that the whole creation is seen from the start.
MRESULT EXPENTRY PlainClient(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// A second frame is built beside the program's own. CreateNotebookFrame writes the new page ids
// into PageTable, so the expected rows can be made only after the call, from the filled table.
TEST_F(FrameSequence, CreatingTheFrameSetsUpTheNotebookAndItsFourPages) {
  Start();
  WinRegisterClass(Hab, "FrameSequenceClient", PlainClient, 0, 0);
  ULONG flags = FCF_TITLEBAR;
  HWND client = NULLHANDLE;
  HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "FrameSequenceClient", "Test", 0, NULLHANDLE, 0, &client);
  ASSERT_NE(client, NULLHANDLE);
  // Started once the client exists, so that the log begins with the work of CreateNotebookFrame
  // and not with the making of the window around it.
  Log().start();
  HWND notebook = CreateNotebookFrame(client);
  ASSERT_NE(notebook, NULLHANDLE);
  Log().name(notebook, "notebook");
  KeepFrameTraffic();
  const uintptr_t insert = Mp(MPFROM2SHORT(BKA_MAJOR | BKA_AUTOPAGESIZE | BKA_STATUSTEXTON, BKA_LAST));
  std::vector<Expected> expected = {
      {BKM_SETNOTEBOOKCOLORS, kSent | kMp1 | kMp2, "notebook", Mp(MPFROMLONG(SYSCLR_FIELDBACKGROUND)),
       BKA_BACKGROUNDPAGECOLORINDEX},
      {BKM_SETDIMENSIONS, kSent | kMp1 | kMp2, "notebook", Mp(MPFROM2SHORT(80, 25)), BKA_MAJORTAB},
      {BKM_SETDIMENSIONS, kSent | kMp1 | kMp2, "notebook", 0, BKA_MINORTAB},
  };
  for (const PAGEENTRY& entry : PageTable) {
    // Each page takes four messages, in table order since BKA_LAST appends. The texts and the page
    // data are compared as addresses, so the notebook must be given the table's own strings and
    // entries, not copies. With the three set-up rows, four pages make 3 + 4 * 4 = 19 rows before
    // the end mark.
    expected.push_back({BKM_INSERTPAGE, kSent | kMp1 | kMp2, "notebook", 0, insert});
    expected.push_back({BKM_SETSTATUSLINETEXT, kSent | kMp1 | kMp2, "notebook", entry.pageId, Ptr(entry.statusText)});
    expected.push_back({BKM_SETTABTEXT, kSent | kMp1 | kMp2, "notebook", entry.pageId, Ptr(entry.tabText)});
    expected.push_back({BKM_SETPAGEDATA, kSent | kMp1 | kMp2, "notebook", entry.pageId, Ptr(&entry)});
    EXPECT_NE(entry.pageId, 0u);
  }
  expected.push_back({0});
  pmtest::check_sequence(expected.data(), "create_frame_seq", __FILE__, __LINE__);
  WinDestroyWindow(frame);
}

TEST_F(FrameSequence, AFirstSelectionLoadsThePageAndALaterOneRefreshesIt) {
  StartActive();
  Log().start();
  Log().name(Notebook(), "notebook");
  Log().name(ClientWindow, "client");
  const ULONG id = PageTable[PAGE_ABOUT].pageId;
  Alt('a');
  HWND about = Page(PAGE_ABOUT);
  ASSERT_NE(about, NULLHANDLE);
  // The page's window exists only after the selection, so it cannot be named any earlier.
  Log().name(about, "about");
  KeepFrameTraffic();
  // The load happens inside the pending notice: the client finds no window for the page, fetches
  // the table entry from the page data, and hands over the new window before the notebook reports
  // the page as selected. mp2 of that row is left unchecked.
  static const Expected first_select_seq[] = {
      {BKM_TURNTOPAGE, kSent | kMp1, "notebook", id},
      {WM_CONTROL, kSent | kMp1, "client", MAKEULONG(ID_NOTEBOOK, BKN_PAGESELECTEDPENDING)},
      {BKM_QUERYPAGEWINDOWHWND, kSent | kMp1, "notebook", id},
      {BKM_QUERYPAGEDATA, kSent | kMp1, "notebook", id},
      {BKM_SETPAGEWINDOWHWND, kSent | kMp1, "notebook", id},
      {WM_CONTROL, kSent | kMp1, "client", MAKEULONG(ID_NOTEBOOK, BKN_PAGESELECTED)},
      {0}};
  CHECK_SEQUENCE(first_select_seq);

  // Turns away first, and the log is then cleared, so that only the second selection of About
  // remains in it.
  Alt('w');
  Log().clear();
  Alt('a');
  KeepFrameTraffic();
  // The same two queries are made, but now a window is found, so UM_REFRESH to the page takes the
  // place of BKM_SETPAGEWINDOWHWND.
  static const Expected again_select_seq[] = {
      {BKM_TURNTOPAGE, kSent | kMp1, "notebook", id},
      {WM_CONTROL, kSent | kMp1, "client", MAKEULONG(ID_NOTEBOOK, BKN_PAGESELECTEDPENDING)},
      {BKM_QUERYPAGEWINDOWHWND, kSent | kMp1, "notebook", id},
      {BKM_QUERYPAGEDATA, kSent | kMp1, "notebook", id},
      {UM_REFRESH, kSent | kMp1 | kMp2, "about", 0, 0},
      {WM_CONTROL, kSent | kMp1, "client", MAKEULONG(ID_NOTEBOOK, BKN_PAGESELECTED)},
      {0}};
  CHECK_SEQUENCE(again_select_seq);
}

}  // namespace
}  // namespace frame_test
