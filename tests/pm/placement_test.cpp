// Z-order, activation and min/max through the memory desktop, with our
// frames and other programs' frames in one stack.
#include <algorithm>
#include <array>

#include "pm/shell_position.h"
#include "pm_fixture.h"

namespace pmtest {
namespace {

using Log = os2::desktop::MemoryDesktop::LogEntry;
using os2::desktop::Rect;
using os2::desktop::WindowId;
using os2::desktop::WindowState;

// Each test starts with two foreign programs and one shown frame of ours that overlap. The y axis
// points up, so the frame covers x 30 to 430 and y 30 to 330, the editor x 100 to 400 and y 100 to
// 300, and the shell x 200 to 500 and y 50 to 250. The points and stacks in the tests rest on
// these numbers.
class PlacementTest : public PmTest {
 protected:
  void SetUp() override {
    PmTest::SetUp();
    editor = desk().add_program("Editor", {100, 100, 300, 200});
    shell = desk().add_program("Shell", {200, 50, 300, 200});
    // Made after both programs, so our frame starts on top of them.
    frame = make_frame("Quenvale", 0xC913, &client);
    WinSetWindowPos(frame, 0, 30, 30, 400, 300, SWP_MOVE | SWP_SIZE | SWP_SHOW);
    pump(hab);
    log().name(frame, "frame");
    log().name(client, "client");
    // Both logs are emptied last, so the tests see only what they cause themselves, in the message
    // log and in the desktop's.
    log().clear();
    desk().clear_log();
  }
  // The argument isn't used: the answer is our first surface, which is that of the fixture's
  // frame.
  WindowId surface_of(HWND) { return desk().surfaces().at(0); }
  // The HWND the layer gives another program's frame.
  HWND hwnd_of(WindowId program) {
    // A call without a buffer gives just the number of entries. The buffer then needs 4 bytes for
    // the count field and room for that many entries.
    ULONG n = WinQuerySwitchList(hab, nullptr, 0);
    std::vector<BYTE> buf(4 + n * sizeof(SWENTRY));
    WinQuerySwitchList(hab, reinterpret_cast<PSWBLOCK>(buf.data()), static_cast<ULONG>(buf.size()));
    auto* block = reinterpret_cast<PSWBLOCK>(buf.data());
    auto title = desk().foreign_program(program)->title;
    for (ULONG i = 0; i < block->cswentry; ++i)
      if (title == block->aswentry[i].swctl.szSwtitle) return block->aswentry[i].swctl.hwnd;
    return 0;
  }
  std::vector<WindowId> stack() { return desk().stacking(); }

  WindowId editor = 0, shell = 0;
  HWND frame = 0, client = 0;
};

TEST_F(PlacementTest, OursAndForeignShareOneStack) {
  WindowId ours = surface_of(frame);
  EXPECT_EQ(stack(), (std::vector<WindowId>{editor, shell, ours})) << "bottom to top";
  HWND hwnd_editor = hwnd_of(editor), hwnd_shell = hwnd_of(shell);
  ASSERT_NE(hwnd_editor, 0u);

  ASSERT_TRUE(WinSetWindowPos(frame, HWND_BOTTOM, 0, 0, 0, 0, SWP_ZORDER));
  EXPECT_EQ(stack(), (std::vector<WindowId>{ours, editor, shell}));
  // Behind means one place lower, and stack() runs bottom to top, so ours lands just before the
  // shell in the list.
  ASSERT_TRUE(WinSetWindowPos(frame, hwnd_shell, 0, 0, 0, 0, SWP_ZORDER));
  EXPECT_EQ(stack(), (std::vector<WindowId>{editor, ours, shell})) << "directly behind the given window";
  ASSERT_TRUE(WinSetWindowPos(hwnd_editor, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER));
  EXPECT_EQ(stack(), (std::vector<WindowId>{ours, shell, editor}));

  // The window queries walk from top to bottom, the reverse of stack(): editor, shell, then our
  // frame.
  EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_TOP), hwnd_editor);
  EXPECT_EQ(WinQueryWindow(hwnd_editor, QW_NEXT), hwnd_shell);
  EXPECT_EQ(WinQueryWindow(hwnd_shell, QW_NEXT), frame);
  EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_BOTTOM), frame);
}

TEST_F(PlacementTest, NextTopSkipsHiddenAndMinimizedWindows) {
  WinSetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
  EXPECT_EQ(WinQueryWindow(client, QW_NEXTTOP), hwnd_of(shell)) << "from the client's frame, the next one down";
  // The order is now frame, shell, editor from the top. With the shell minimized the search goes
  // on to the editor, and once that is hidden too nothing is left and the answer is 0.
  desk().set_foreign_state(shell, WindowState::kMinimized);
  EXPECT_EQ(WinQueryWindow(client, QW_NEXTTOP), hwnd_of(editor));
  desk().set_foreign_visible(editor, false);
  EXPECT_EQ(WinQueryWindow(client, QW_NEXTTOP), 0u);
  // The shell is minimized itself, but as the starting point it still serves: the search goes up
  // from its place and meets the frame.
  EXPECT_EQ(WinQueryWindow(hwnd_of(shell), QW_PREVTOP), frame);
}

// Gaining activation runs from the outside in: the frame is raised, then activated, and then the
// client gets the focus. The zeros before the mp2 values only fill the mp1 place, which isn't
// compared without kMp1.
const Expected WinSetActiveWindow_ours_seq[] = {
    {WM_WINDOWPOSCHANGED, kSent | kMp2, "frame", 0, SWP_ZORDER},
    {WM_ACTIVATE, kSent | kMp1, "frame", TRUE},
    {WM_SETFOCUS, kSent | kMp2, "client", 0, TRUE},
    {0}};

// Losing it runs the other way, focus first. There is no WM_WINDOWPOSCHANGED, since the editor is
// raised and our frame isn't moved.
const Expected WinSetActiveWindow_foreign_seq[] = {
    {WM_SETFOCUS, kSent | kMp2, "client", 0, FALSE},
    {WM_ACTIVATE, kSent | kMp1, "frame", FALSE},
    {0}};

TEST_F(PlacementTest, ActivationMovesBetweenOursAndForeign) {
  // The frame starts on top. Lowering it first gives the activation a raise to announce, which the
  // first table entry expects.
  WinSetWindowPos(frame, HWND_BOTTOM, 0, 0, 0, 0, SWP_ZORDER);
  log().clear();
  ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, frame));
  CHECK_SEQUENCE(WinSetActiveWindow_ours_seq);
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frame);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client);
  EXPECT_EQ(stack().back(), surface_of(frame));

  HWND hwnd_editor = hwnd_of(editor);
  ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, hwnd_editor));
  CHECK_SEQUENCE(WinSetActiveWindow_foreign_seq);
  EXPECT_EQ(desk().active_window(), editor);
  EXPECT_EQ(stack().back(), editor);
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), hwnd_editor);
  // The focus query gives 0 because no window of ours has the focus while another program is
  // active.
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), 0u);

  // The user clicks our surface: the frame is active again, focus back.
  desk().user_activate(surface_of(frame));
  // The click comes from the desktop's side, and the pump brings it to our windows.
  // WinSetActiveWindow above shows its effects without one.
  pump(hab);
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frame);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client);
}

// WM_MINMAXFRAME comes before any change of position and passes through the frame to the client.
// The call asks only for SWP_MINIMIZE, but the change is reported with SWP_MOVE and SWP_SIZE as
// well, because the frame takes its icon's place. The client then follows with its own position
// and size messages.
const Expected minimize_seq[] = {
    {WM_MINMAXFRAME, kSent, "frame"},
    {WM_MINMAXFRAME, kSent, "client"},
    {WM_WINDOWPOSCHANGED, kSent | kMp2, "frame", 0, SWP_MOVE | SWP_SIZE | SWP_MINIMIZE},
    {WM_SIZE, kSent, "frame"},
    {WM_WINDOWPOSCHANGED, kSent, "client"},
    {WM_SIZE, kSent | kDefProc, "client"},
    {0}};

TEST_F(PlacementTest, MinimizeMaximizeRestoreKeepTheRestoreRectangle) {
  ASSERT_TRUE(WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_MINIMIZE));
  CHECK_SEQUENCE(minimize_seq);
  SWP swp;
  ASSERT_TRUE(WinQueryWindowPos(frame, &swp));
  EXPECT_TRUE(swp.fl & SWP_MINIMIZE);
  // The window words keep the normal position while the frame itself sits at the icon's place.
  EXPECT_EQ(WinQueryWindowUShort(frame, QWS_XRESTORE), 30);
  EXPECT_EQ(WinQueryWindowUShort(frame, QWS_YRESTORE), 30);
  EXPECT_EQ(desk().surface(surface_of(frame))->info.state, WindowState::kMinimized);

  // Goes straight from minimized to maximized. The restore place must not be taken from the
  // current position here, or the icon's place would replace 30, 30.
  ASSERT_TRUE(WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_MAXIMIZE));
  ASSERT_TRUE(WinQueryWindowPos(frame, &swp));
  EXPECT_TRUE(swp.fl & SWP_MAXIMIZE);
  // A maximized frame is wider than 1024 by one border on each side: a border of 4 would give
  // 1032.
  EXPECT_EQ(swp.cx, 1024 + 2 * WinQuerySysValue(HWND_DESKTOP, SV_CXDLGFRAME));
  EXPECT_EQ(WinQueryWindowUShort(frame, QWS_XRESTORE), 30) << "still the normal place, not the icon's";

  ASSERT_TRUE(WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_RESTORE));
  ASSERT_TRUE(WinQueryWindowPos(frame, &swp));
  EXPECT_EQ((std::vector<LONG>{swp.x, swp.y, swp.cx, swp.cy}), (std::vector<LONG>{30, 30, 400, 300}));
  EXPECT_FALSE(swp.fl & (SWP_MINIMIZE | SWP_MAXIMIZE));
}

TEST_F(PlacementTest, OnlyRealStateChangesAnnounceMinMax) {
  // Counts only what the frame itself got, since the client is sent WM_MINMAXFRAME too and would
  // double the number. Clearing the log makes each call cover just the time since the one before.
  auto min_max_count = [&] {
    size_t n = 0;
    for (const Logged& l : log().named_entries()) n += l.msg == WM_MINMAXFRAME && l.hwnd == frame;
    log().clear();
    return n;
  };
  WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_RESTORE);
  EXPECT_EQ(min_max_count(), 0u) << "restoring a normal frame changes nothing";
  // The frame is in its normal state, so SWP_RESTORE has nothing to do and only the move to 40, 50
  // takes effect.
  WinSetWindowPos(frame, 0, 40, 50, 0, 0, SWP_RESTORE | SWP_MOVE);
  SWP swp;
  WinQueryWindowPos(frame, &swp);
  EXPECT_EQ(swp.x, 40) << "it is still a move";
  WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_MINIMIZE);
  // The frame is minimized already, so the repeated call must not announce it again. It must not
  // save the icon's place as the restore place either, which the check for 40 below shows.
  WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_MINIMIZE);
  EXPECT_EQ(min_max_count(), 1u);
  EXPECT_EQ(WinQueryWindowUShort(frame, QWS_XRESTORE), 40);
}

TEST_F(PlacementTest, ShownMinimizedWithMoveAndSizeTakesThemAsRestorePlace) {
  HWND other = make_frame("Second");
  // The icon has its own place, so the given rectangle is kept for later. The restore below passes
  // only zeros and still brings back 100, 80, 442, 510.
  ASSERT_TRUE(WinSetWindowPos(other, 0, 100, 80, 442, 510, SWP_MINIMIZE | SWP_SIZE | SWP_MOVE | SWP_SHOW));
  SWP swp;
  ASSERT_TRUE(WinQueryWindowPos(other, &swp));
  EXPECT_TRUE(swp.fl & SWP_MINIMIZE);
  EXPECT_NE(swp.x, 100) << "the icon sits elsewhere";
  ASSERT_TRUE(WinSetWindowPos(other, 0, 0, 0, 0, 0, SWP_RESTORE));
  ASSERT_TRUE(WinQueryWindowPos(other, &swp));
  EXPECT_EQ((std::vector<LONG>{swp.x, swp.y, swp.cx, swp.cy}), (std::vector<LONG>{100, 80, 442, 510}));
}

TEST_F(PlacementTest, ForeignWindowsAreMovedShownAndMinimizedThroughTheDesktop) {
  HWND hwnd_shell = hwnd_of(shell);
  ASSERT_TRUE(WinSetWindowPos(hwnd_shell, 0, 5, 6, 0, 0, SWP_MOVE));
  ASSERT_TRUE(WinSetWindowPos(hwnd_shell, 0, 0, 0, 0, 0, SWP_HIDE));
  ASSERT_TRUE(WinSetWindowPos(hwnd_shell, 0, 0, 0, 0, 0, SWP_MINIMIZE));
  // The fixture emptied this log, so there is one entry for each of the three calls, in their
  // order, with no pump needed.
  auto entries = desk().log();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].kind, Log::Kind::kMoved);
  EXPECT_EQ(entries[0].frame, (Rect{5, 6, 300, 200})) << "the size stays without SWP_SIZE";
  EXPECT_EQ(entries[1].kind, Log::Kind::kHidden);
  EXPECT_EQ(entries[2].kind, Log::Kind::kMinimized);
  SWP swp;
  ASSERT_TRUE(WinQueryWindowPos(hwnd_shell, &swp));
  // Hidden and minimized are separate states, and the later minimize doesn't show the window
  // again.
  EXPECT_EQ(swp.fl & (SWP_HIDE | SWP_MINIMIZE), ULONG{SWP_HIDE | SWP_MINIMIZE});

  desk().remove_program(shell);
  EXPECT_FALSE(WinQueryWindowPos(hwnd_shell, &swp)) << "a program that went away";
}

TEST_F(PlacementTest, MappingPointsAndFindingWindowsAtPoints) {
  POINTL p{0, 0};
  ASSERT_TRUE(WinMapWindowPoints(client, HWND_DESKTOP, &p, 1));
  SWP swp;
  WinQueryWindowPos(client, &swp);
  // The client's origin lies at its position within the frame, and the frame is at 30, 30 on the
  // desktop, so the two add up.
  EXPECT_EQ(p.x, 30 + swp.x);
  EXPECT_EQ(p.y, 30 + swp.y);
  POINTL inside{p.x + 2, p.y + 2};
  // TRUE goes down into child windows and finds the client. FALSE stops at the children of the
  // desktop and gives the frame.
  EXPECT_EQ(WinWindowFromPoint(HWND_DESKTOP, &inside, TRUE), client);
  EXPECT_EQ(WinWindowFromPoint(HWND_DESKTOP, &inside, FALSE), frame);
  // The frame ends at x = 430 and the editor at 400, while the shell reaches 500.
  POINTL on_shell{480, 60};  // only the shell's frame covers it
  EXPECT_EQ(WinWindowFromPoint(HWND_DESKTOP, &on_shell, TRUE), hwnd_of(shell));
}

// The window at a point is the topmost there, ours or another program's,
// as the stack and the programs' frames and states change.
TEST_F(PlacementTest, TheWindowAtAPointFollowsTheStack) {
  // Looks no deeper than the desktop's own children, so a hit on our client area counts as the
  // frame.
  auto at = [](LONG x, LONG y) {
    POINTL p{x, y};
    return WinWindowFromPoint(HWND_DESKTOP, &p, FALSE);
  };
  // The point lies in both the frame and the editor, so only the stack decides.
  EXPECT_EQ(at(150, 150), frame) << "ours above the editor";
  EXPECT_EQ(at(1000, 700), HWND{0}) << "nothing there";
  desk().user_activate(editor);
  pump(hab);
  EXPECT_EQ(at(150, 150), hwnd_of(editor)) << "the editor raised over ours";
  // The editor begins at 100, 100, so raising it changes nothing at this point.
  EXPECT_EQ(at(40, 40), frame) << "ours where only ours is";
  EXPECT_EQ(at(450, 60), hwnd_of(shell)) << "a program where none of ours is";
  desk().set_foreign_state(editor, WindowState::kMinimized);
  EXPECT_EQ(at(150, 150), frame) << "a minimized program is passed over";
  // The shell now covers x 600 to 700 and y 500 to 600, so it is found at 650, 550 and no longer
  // at 450, 60.
  desk().move_foreign(shell, {600, 500, 100, 100});
  EXPECT_EQ(at(450, 60), HWND{0}) << "the shell moved away";
  EXPECT_EQ(at(650, 550), hwnd_of(shell));
  WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_HIDE);
  EXPECT_EQ(at(40, 40), HWND{0}) << "ours hidden";
}

// The shell's places for new frames: in proportion to the screen, a title
// bar's height apart, back to the top left before leaving the screen.
TEST(ShellPosition, CascadesFromTheTopLeftAndStaysOnScreen) {
  // A frame takes 60 percent of the screen each way, 600 by 480 on 1000 by 800, and each step goes
  // 24 right and 24 down. The free height of 320 holds 13 whole steps (312), so index 14 would
  // need 336 and starts again at the top left. On the 30 by 30 screen the frame is 18 by 18 and
  // only 12 are free, less than one step, so index 5 stays in the corner.
  struct Case {
    LONG cx, cy;
    ULONG index;
    RECTL expected;
  } cases[] = {
      {1000, 800, 0, {0, 320, 600, 800}},
      {1000, 800, 1, {24, 296, 624, 776}},
      {1000, 800, 13, {312, 8, 912, 488}},  // the last step that fits
      {1000, 800, 14, {0, 320, 600, 800}},  // starts again
      {30, 30, 5, {0, 12, 18, 30}},         // no room for a step
  };
  for (const Case& c : cases) {
    RECTL r = os2::pm::shell_position(c.cx, c.cy, c.index);
    EXPECT_EQ((std::array{r.xLeft, r.yBottom, r.xRight, r.yTop}),
              (std::array{c.expected.xLeft, c.expected.yBottom, c.expected.xRight, c.expected.yTop}))
        << c.cx << "x" << c.cy << " #" << c.index;
    // These bounds hold apart from the expected numbers: a new case with a wrong rectangle in the
    // table would still fail here if it left the screen.
    EXPECT_GE(r.xLeft, 0);
    EXPECT_GE(r.yBottom, 0);
    EXPECT_LE(r.xRight, c.cx);
    EXPECT_LE(r.yTop, c.cy);
  }
}

TEST_F(PmTest, ShellPositionedFramesGetASizeAndDoNotCover) {
  HWND first = make_frame("First", 0xC913 | FCF_SHELLPOSITION);
  HWND second = make_frame("Second", 0xC913 | FCF_SHELLPOSITION);
  SWP a{}, b{};
  WinQueryWindowPos(first, &a);
  WinQueryWindowPos(second, &b);
  EXPECT_GT(a.cx, 0);
  EXPECT_GT(a.cy, 0);
  EXPECT_EQ(b.cx, a.cx);
  EXPECT_GT(b.x, a.x) << "the second frame steps right";
  // y grows upwards and gives the bottom edge, so the title bar is near y + cy. A lower sum means
  // the second frame's top is further down.
  EXPECT_LT(b.y + b.cy, a.y + a.cy) << "and down, so both title bars show";
  SWP plain{};
  WinQueryWindowPos(make_frame("Plain"), &plain);
  EXPECT_EQ(plain.cx, 0) << "a frame without the flag is left where its maker puts it";
}

}  // namespace
}  // namespace pmtest
