// Moving a surface by the layer's own title bar on an X server with no
// window manager to do it: once the layer begins the move on a button 1
// press, the window follows the pointer until the button goes up, the
// layer hears of each new frame, and afterwards the pointer moves alone.
#include <gtest/gtest.h>  // first: Xlib's macros break GoogleTest

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <memory>

#include "desktop/x11/x11_desktop.h"
#include "x11_server.h"

namespace {

using namespace os2::desktop;

struct CloseDisplay {
  void operator()(Display* d) const { XCloseDisplay(d); }
};

class TitleBarMoveWithoutWindowManager : public ::testing::Test {
 protected:
  void SetUp() override {
    if (auto missing = x11_test::missing_program()) GTEST_SKIP() << *missing << " is not installed";
    std::string error;
    ASSERT_TRUE(m_server.start(&error, false)) << error;
    m_display.reset(XOpenDisplay(m_server.display_name().c_str()));
    ASSERT_TRUE(m_display);
    m_desk = x11::X11Desktop::open(m_server.display_name().c_str(), &error);
    ASSERT_TRUE(m_desk) << error;
  }
  void TearDown() override {
    m_desk.reset();
    m_display.reset();
  }

  Display* d() { return m_display.get(); }
  int screen_height() { return DisplayHeight(d(), DefaultScreen(d())); }
  // The window's origin on the screen, X coordinates.
  std::pair<int, int> origin(WindowId id) {
    int x = 0, y = 0;
    ::Window child;
    XTranslateCoordinates(d(), id, DefaultRootWindow(d()), 0, 0, &x, &y, &child);
    return {x, y};
  }
  bool wait_origin(WindowId id, std::pair<int, int> expected) {
    return x11_test::wait_until(d(), [&] { return origin(id) == expected; });
  }
  void pointer_to(int x, int y) {
    XTestFakeMotionEvent(d(), -1, x, y, CurrentTime);
    XSync(d(), False);
  }
  void button1(bool down) {
    XTestFakeButtonEvent(d(), 1, down, CurrentTime);
    XSync(d(), False);
  }

  x11_test::X11Server m_server;
  std::unique_ptr<Display, CloseDisplay> m_display;
  std::unique_ptr<x11::X11Desktop> m_desk;
};

TEST_F(TitleBarMoveWithoutWindowManager, WindowFollowsThePointerWhileTheButtonIsHeld) {
  const Rect frame{100, 300, 240, 160};
  SurfaceInfo info{"Moved by its title", frame, false};
  WindowId id = m_desk->create_surface(info);
  info.visible = true;
  m_desk->update_surface(id, info);
  const std::pair<int, int> start{frame.x, screen_height() - frame.y - frame.cy};
  ASSERT_TRUE(wait_origin(id, start));

  // The press lands on the title bar, 40 px in from the left, 10 down.
  const int px = start.first + 40, py = start.second + 10;
  pointer_to(px, py);
  button1(true);
  ASSERT_TRUE(x11_test::wait_until(d(), [&] { return (m_desk->pointer().buttons & kButton1) != 0; }));
  ASSERT_TRUE(m_desk->begin_move(id));

  // Right, down and up again, beyond where the window first stood: the
  // window keeps the pointer at the same place of its title bar.
  const std::pair<int, int> steps[] = {{30, 0}, {75, 40}, {120, -60}, {-20, -90}};
  for (auto [dx, dy] : steps) {
    SCOPED_TRACE(testing::Message() << "moved by " << dx << "," << dy);
    pointer_to(px + dx, py + dy);
    EXPECT_TRUE(wait_origin(id, {start.first + dx, start.second + dy}));
  }
  button1(false);
  const int last_dx = steps[std::size(steps) - 1].first, last_dy = steps[std::size(steps) - 1].second;
  const Rect moved{frame.x + last_dx, frame.y - last_dy, frame.cx, frame.cy};
  std::vector<Rect> heard;
  EXPECT_TRUE(x11_test::wait_until(d(), [&] {
    for (const Event& e : m_desk->take_events())
      if (auto* m = std::get_if<SurfaceMoved>(&e); m && m->surface == id) heard.push_back(m->frame);
    return !heard.empty() && heard.back() == moved && m_desk->pointer().buttons == 0;
  })) << heard.size() << " moves heard";

  // The button is up: the pointer moves over the window, which stays, and
  // a move can no longer begin.
  pointer_to(px + last_dx + 15, py + last_dy + 5);
  ASSERT_TRUE(x11_test::wait_until(d(), [&] { return m_desk->pointer().x == px + last_dx + 15; }));
  EXPECT_EQ(origin(id), std::make_pair(start.first + last_dx, start.second + last_dy));
  EXPECT_FALSE(m_desk->begin_move(id));
}

}  // namespace
