// The status line beside the buttons: a message is painted in red on the
// field background, and a click strictly inside the line clears it while a
// click on its border pixels does not.
#include <algorithm>

#include "frame_fixture.h"
#include "gpi/color.h"

namespace frame_test {
namespace {

using StatusLine = FrameTest;

// StatusRect on the screen: left, bottom inclusive; right, top exclusive.
RECTL OnScreen(const RECTL& r) {
  RECTL s = r;
  WinMapWindowPoints(ClientWindow, HWND_DESKTOP, (PPOINTL)&s, 2);
  return s;
}

template <typename Match>
int CountPixels(const os2::gpi::PixelBuffer& image, const RECTL& r, Match match) {
  int n = 0;
  for (LONG y = r.yBottom; y < r.yTop; ++y)
    for (LONG x = r.xLeft; x < r.xRight; ++x) n += match(image.pixel(x, y));
  return n;
}

// Text is smoothed at its edges: a red pixel is one where red dominates.
bool Reddish(os2::gpi::Rgb c) {
  return os2::gpi::red(c) > 150 && os2::gpi::green(c) < 110 && os2::gpi::blue(c) < 110;
}

TEST_F(StatusLine, AMessageIsPaintedInRedOnTheFieldBackground) {
  StartActive();
  const auto field = *os2::gpi::color_from_index(SYSCLR_FIELDBACKGROUND);
  auto is_field = [&](os2::gpi::Rgb c) { return c == field; };
  // The part of the line inside the client area.
  RECTL client;
  WinQueryWindowRect(ClientWindow, &client);
  RECTL visible = StatusRect;
  visible.xRight = std::min(visible.xRight, client.xRight);
  RECTL line = OnScreen(visible);
  WinUpdateWindow(FrameWindow);
  EXPECT_EQ(CountPixels(md->screen_image(), line, Reddish), 0);

  StatusMessage("%d. Something to read: %s.", "here");
  WinUpdateWindow(FrameWindow);
  auto image = md->screen_image();
  EXPECT_GT(CountPixels(image, line, Reddish), 100);
  EXPECT_GT(CountPixels(image, line, is_field), 100);
  EXPECT_STREQ(StatusText, "1. Something to read: here.");
}

TEST_F(StatusLine, OnlyAClickStrictlyInsideClearsTheLine) {
  StartActive();
  const RECTL r = StatusRect;
  const LONG midX = (r.xLeft + 60), midY = (r.yBottom + r.yTop) / 2;
  struct Row {
    const char* where;
    LONG x, y;
    bool clears;
  };
  const Row rows[] = {
      {"inside", midX, midY, true},
      {"just inside the left edge", r.xLeft + 1, midY, true},
      {"just inside the bottom", midX, r.yBottom + 1, true},
      {"just inside the top", midX, r.yTop - 1, true},
      {"on the left border", r.xLeft, midY, false},
      {"on the bottom border", midX, r.yBottom, false},
      {"on the top border", midX, r.yTop, false},
      {"left of the line", r.xLeft - 3, midY, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.where);
    StatusMessage("%d. Click me%s", "");
    ClickAt(ClientWindow, row.x, row.y);
    EXPECT_EQ(StatusText[0] == '\0', row.clears) << StatusText;
  }
}

TEST_F(StatusLine, ARightEdgeClickIsJudgedByTheMessageItself) {
  StartActive();
  StatusMessage("%d. Right%s", "");
  // The client is narrower than the line's right edge at 500, so the
  // message is checked directly: 500 is the border, 499 is inside.
  WinSendMsg(ClientWindow, WM_BUTTON1CLICK, MPFROM2SHORT(StatusRect.xRight, StatusRect.yBottom + 2), 0);
  EXPECT_NE(StatusText[0], '\0');
  WinSendMsg(ClientWindow, WM_BUTTON1CLICK, MPFROM2SHORT(StatusRect.xRight - 1, StatusRect.yBottom + 2), 0);
  EXPECT_EQ(StatusText[0], '\0');
}

}  // namespace
}  // namespace frame_test
