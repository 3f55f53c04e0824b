// The pointer seen through XInput2 raw events on Xvfb, driven with XTest:
// positions in PM's coordinates, X's right and middle buttons as PM's 2
// and 3, shift keys from Xkb, one event per change, and a burst of motion
// costing far fewer position queries than it has events.

#include <gtest/gtest.h>

#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>

#include "x11_fixture.h"
// After gtest: Xlib defines None and Bool as macros.
#include "desktop/x11/raw_pointer.h"

namespace {

using namespace os2::desktop;
using os2::desktop::x11::RawPointer;
using PKind = PointerEvent::Kind;

class RawPointerTest : public x11_test::X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    m_conn = XOpenDisplay(server().display_name().c_str());
    ASSERT_NE(m_conn, nullptr);
    RawPointer::Host host;
    host.push = [this](Event e) {
      if (auto* p = std::get_if<PointerEvent>(&e)) m_events.push_back(*p);
    };
    host.screen_height = [] { return 800; };
    host.now_ms = [] { return uint64_t{0}; };
    m_pointer = std::make_unique<RawPointer>(m_conn, host);
    ASSERT_TRUE(m_pointer->start());
    m_pointer->watch(true);
    XSync(m_conn, False);
  }
  void TearDown() override {
    if (display()) {
      for (unsigned b = 1; b <= 3; ++b) XTestFakeButtonEvent(display(), b, False, 0);
      for (KeySym k : {XK_Shift_L, XK_Control_L, XK_Alt_L}) key(k, false);
      XSync(display(), False);
    }
    m_pointer.reset();
    if (m_conn) XCloseDisplay(m_conn);
  }

  // As the desktop's event thread does: a batch of events, then where the
  // pointer went.
  void pump() {
    do {
      while (XPending(m_conn)) {
        XEvent e;
        XNextEvent(m_conn, &e);
        m_pointer->handle(e);
      }
    } while (m_pointer->flush_motion() && XQLength(m_conn) > 0);
  }
  bool wait(const std::function<bool()>& done) {
    return x11_test::wait_until(m_conn, [&] {
      pump();
      return done();
    });
  }
  void move(int x, int y) {
    XTestFakeMotionEvent(display(), -1, x, y, 0);
    XFlush(display());
  }
  void click(unsigned button, bool down) {
    XTestFakeButtonEvent(display(), button, down, 0);
    XFlush(display());
  }
  void key(KeySym sym, bool down) {
    XTestFakeKeyEvent(display(), XKeysymToKeycode(display(), sym), down, 0);
    XFlush(display());
  }
  bool at(int32_t x, int32_t y) {
    return !m_events.empty() && m_events.back().state.x == x && m_events.back().state.y == y;
  }

  Display* m_conn = nullptr;
  std::unique_ptr<RawPointer> m_pointer;
  std::vector<PointerEvent> m_events;
};

TEST_F(RawPointerTest, MotionAnywhereArrivesInPmCoordinatesOncePerChange) {
  move(10, 20);
  ASSERT_TRUE(wait([&] { return at(10, 779); }));
  move(1279, 0);  // the top right corner
  ASSERT_TRUE(wait([&] { return at(1279, 799); }));
  EXPECT_EQ(m_pointer->state().x, 1279);
  size_t before = m_events.size();
  move(1279, 0);  // no change, no event
  XSync(display(), False);  // the server has handled the motion...
  XSync(m_conn, False);     // ...and sent its raw event before this reply
  pump();
  EXPECT_EQ(m_events.size(), before);
}

TEST_F(RawPointerTest, BurstOfMotionIsDrainedBeforeOneQuery) {
  move(100, 100);
  ASSERT_TRUE(wait([&] { return at(100, 699); }));
  m_events.clear();
  for (int i = 1; i <= 200; ++i) XTestFakeMotionEvent(display(), -1, 100 + i, 100, 0);
  XFlush(display());
  ASSERT_TRUE(wait([&] { return at(300, 699); }));
  EXPECT_LT(m_events.size(), 50u) << "one position query per raw event";
}

TEST_F(RawPointerTest, ButtonsFromRawDetailsAndShiftKeysFromXkb) {
  // A window of another client grabs the pointer implicitly on the press;
  // raw events still arrive.
  Display* d = display();
  Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 300, 300, 0, 0, 0);
  XSelectInput(d, w, ButtonPressMask | ButtonReleaseMask);
  XMapRaised(d, w);
  XSync(d, False);
  move(400, 300);
  ASSERT_TRUE(wait([&] { return at(400, 499); }));

  struct Case {
    unsigned x_button;
    uint32_t pm_button;
  } cases[] = {{1, kButton1}, {3, kButton2}, {2, kButton3}};
  for (const auto& c : cases) {
    m_events.clear();
    click(c.x_button, true);
    click(c.x_button, false);
    ASSERT_TRUE(wait([&] { return m_events.size() >= 2; })) << c.x_button;
    ASSERT_EQ(m_events.size(), 2u);
    EXPECT_EQ(m_events[0].kind, PKind::kDown);
    EXPECT_EQ(m_events[0].button, c.pm_button);
    EXPECT_EQ(m_events[0].state.buttons, c.pm_button);
    EXPECT_EQ(m_events[1].kind, PKind::kUp);
    EXPECT_EQ(m_events[1].state.buttons, 0u);
  }
  // The wheel is no button press.
  m_events.clear();
  click(4, true);
  click(4, false);
  move(401, 300);
  ASSERT_TRUE(wait([&] { return at(401, 499); }));
  EXPECT_EQ(m_events.size(), 1u);

  key(XK_Shift_L, true);
  key(XK_Alt_L, true);
  move(402, 300);
  ASSERT_TRUE(wait([&] { return at(402, 499); }));
  EXPECT_EQ(m_events.back().state.modifiers, kShift | kAlt);
  key(XK_Shift_L, false);
  key(XK_Alt_L, false);
  key(XK_Control_L, true);
  move(403, 300);
  ASSERT_TRUE(wait([&] { return at(403, 499); }));
  EXPECT_EQ(m_events.back().state.modifiers, kCtrl);
  XDestroyWindow(d, w);
}

// A warp (window managers, remote desktops, `xdotool mousemove`) makes no
// raw motion: the press and release still happen where the pointer is.
TEST_F(RawPointerTest, ButtonsActWhereAWarpLeftThePointer) {
  move(100, 100);
  ASSERT_TRUE(wait([&] { return at(100, 699); }));
  for (auto [x, y] : {std::pair{500, 400}, std::pair{20, 30}}) {
    m_events.clear();
    XWarpPointer(display(), None, DefaultRootWindow(display()), 0, 0, 0, 0, x, y);
    click(1, true);
    click(1, false);
    ASSERT_TRUE(wait([&] { return !m_events.empty() && m_events.back().kind == PKind::kUp; })) << x;
    for (const PointerEvent& e : m_events) {
      if (e.kind == PKind::kMove) continue;
      EXPECT_EQ(e.state.x, x);
      EXPECT_EQ(e.state.y, 799 - y);
    }
  }
}

TEST_F(RawPointerTest, CoreEventsAreIgnoredWhileRawEventsRun) {
  m_pointer->core_motion(5, 5, CurrentTime);
  m_pointer->core_button(1, true, 5, 5, CurrentTime);
  EXPECT_TRUE(m_events.empty());
}

// The raw events this connection selected on the root, as the server
// keeps them.
bool raw_motion_selected(Display* d) {
  int count = 0;
  XIEventMask* masks = XIGetSelectedEvents(d, DefaultRootWindow(d), &count);
  bool selected = false;
  for (int i = 0; i < count; ++i)
    if (masks[i].mask_len > XI_RawMotion / 8 && XIMaskIsSet(masks[i].mask, XI_RawMotion)) selected = true;
  if (masks) XFree(masks);
  return selected;
}

TEST_F(RawPointerTest, RawEventsAreSelectedOnlyWhileWatched) {
  RawPointer::Host host{[](Event) {}, [] { return 800; }, [] { return uint64_t{0}; }};
  Display* d = XOpenDisplay(server().display_name().c_str());
  ASSERT_NE(d, nullptr);
  RawPointer idle(d, host);
  ASSERT_TRUE(idle.start());
  EXPECT_FALSE(raw_motion_selected(d)) << "started, nothing watches: the server sends no movement";
  EXPECT_FALSE(idle.raw_events());
  // Asked while unwatched, the server says where the pointer is.
  move(321, 123);
  XSync(display(), False);
  EXPECT_EQ(idle.query_now().x, 321);
  EXPECT_EQ(idle.query_now().y, 800 - 1 - 123);

  idle.watch(true);
  EXPECT_TRUE(raw_motion_selected(d));
  EXPECT_TRUE(idle.raw_events());
  idle.watch(false);
  EXPECT_FALSE(raw_motion_selected(d));
  // Unwatched, a movement wakes nobody: no event arrives for it.
  XSync(d, False);
  move(10, 10);
  XSync(display(), False);
  XSync(d, False);
  EXPECT_EQ(XPending(d), 0);
  XCloseDisplay(d);
}

}  // namespace
