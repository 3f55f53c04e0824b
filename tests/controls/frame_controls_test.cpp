// The frame controls of a standard window: made for the creation flags,
// kept along the top edge, and working (a double click on the system menu
// closes, the minimize button minimizes).
#include "pm_fixture.h"

namespace controltest {
namespace {

using pmtest::Expected;
using pmtest::kMp1;
using pmtest::kPosted;
using pmtest::kSent;

class FrameControlsTest : public pmtest::PmTest {};

TEST_F(FrameControlsTest, MadeForTheFlagsAndPlacedAlongTheTop) {
  HWND client = 0;
  HWND frame = make_frame("Main", FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON | FCF_DLGBORDER, &client);
  // The expected positions below follow from this size of 300 by 200.
  ASSERT_TRUE(WinSetWindowPos(frame, 0, 10, 10, 300, 200, SWP_MOVE | SWP_SIZE));
  LONG bar = WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR);
  SWP sys{}, title{}, minmax{}, inside{};
  ASSERT_TRUE(WinQueryWindowPos(WinWindowFromID(frame, FID_SYSMENU), &sys));
  ASSERT_TRUE(WinQueryWindowPos(WinWindowFromID(frame, FID_TITLEBAR), &title));
  ASSERT_TRUE(WinQueryWindowPos(WinWindowFromID(frame, FID_MINMAX), &minmax));
  WinQueryWindowPos(client, &inside);
  // Window coordinates count up from the bottom edge, so y plus cy is a control's top edge. The
  // title bar's top must lie one dialog border below the frame's height of 200.
  EXPECT_EQ(title.y + title.cy, 200 - WinQuerySysValue(HWND_DESKTOP, SV_CYDLGFRAME));
  EXPECT_EQ(title.cy, bar);
  EXPECT_EQ(sys.x + sys.cx, title.x) << "system menu, title bar and button in a row";
  EXPECT_EQ(title.x + title.cx, minmax.x);
  EXPECT_EQ(inside.y + inside.cy, title.y) << "the client ends under the title row";
  WinDestroyWindow(frame);

  // A border alone asks for no controls, so looking them up by id must give no window.
  frame = make_frame("Bare", FCF_DLGBORDER, &client);
  EXPECT_EQ(WinWindowFromID(frame, FID_TITLEBAR), 0u);
  EXPECT_EQ(WinWindowFromID(frame, FID_SYSMENU), 0u);
  WinDestroyWindow(frame);
}

TEST_F(FrameControlsTest, SystemMenuClosesAndMinimizeButtonMinimizes) {
  HWND client = 0;
  HWND frame = make_frame("Main", FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON | FCF_DLGBORDER, &client);
  WinSetWindowPos(frame, 0, 10, 10, 300, 200, SWP_MOVE | SWP_SIZE | SWP_SHOW);
  log().name(frame, "frame");
  log().name(client, "client");
  // Handles what creating and showing the frame left in the queue, so that the log starts with the
  // double click.
  pmtest::pump(hab);
  log().clear();
  WinSendMsg(WinWindowFromID(frame, FID_SYSMENU), WM_BUTTON1DBLCLK, MPFROM2SHORT(2, 2), nullptr);
  pmtest::pump(hab);
  // Closing takes two posted steps: the system menu posts SC_CLOSE to the frame, and handling that
  // posts WM_CLOSE to the client. One pump must carry both.
  static const Expected sysmenu_dblclk_seq[] = {
      {WM_SYSCOMMAND, kPosted | kMp1, "frame", SC_CLOSE},
      {WM_CLOSE, kPosted, "client"},
      {0}};
  CHECK_SEQUENCE(sysmenu_dblclk_seq);

  log().clear();
  // The same frame is used again, so the WM_CLOSE above must have left it standing.
  WinSendMsg(WinWindowFromID(frame, FID_MINMAX), WM_BUTTON1CLICK, MPFROM2SHORT(2, 2), nullptr);
  pmtest::pump(hab);
  EXPECT_TRUE(WinQueryWindowULong(frame, QWL_STYLE) & WS_MINIMIZED);
  WinDestroyWindow(frame);
}

}  // namespace
}  // namespace controltest
