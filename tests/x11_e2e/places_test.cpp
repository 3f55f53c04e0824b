// The place options and suspension on a real X server: no place acts over
// a full-screen window when asked so, quenvalectl switches every place off
// and on again, and with two RandR monitors side by side each monitor has
// its own places except on the edge they share.
#include "quenvale_process.h"  // first: Xlib's macros break GoogleTest

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <thread>

namespace qv_e2e {
namespace {

using namespace std::chrono_literals;

class Places : public QuenvaleProcessTest {
 protected:
  // Nothing switches away from the active window while the pointer rests
  // at (x, y), for several times the delay.
  bool stays_at(int x, int y) {
    unsigned long before = active();
    move_pointer(x, y);
    dwell();
    bool changed = x11_test::wait_until(display(), [&] { return active() != before; }, 1000ms);
    move_pointer(kRestX, kRestY);
    dwell();
    return !changed;
  }

  // The window manager shows `client` full screen, or no longer does.
  void set_fullscreen(unsigned long client, bool on) {
    Display* d = display();
    Atom state = XInternAtom(d, "_NET_WM_STATE", False);
    Atom fullscreen = XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = client;
    e.xclient.message_type = state;
    e.xclient.format = 32;
    e.xclient.data.l[0] = on ? 1 : 0;  // add, remove
    e.xclient.data.l[1] = static_cast<long>(fullscreen);
    e.xclient.data.l[3] = 1;  // an application asks
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(d);
    ASSERT_TRUE(x11_test::wait_until(d, [&] { return is_fullscreen(client) == on; }));
  }
  bool is_fullscreen(unsigned long client) {
    Display* d = display();
    Atom type;
    int format;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    Atom fullscreen = XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False);
    if (XGetWindowProperty(d, client, XInternAtom(d, "_NET_WM_STATE", False), 0, 64, False, XA_ATOM, &type, &format,
                           &n, &after, &data) == Success &&
        data && format == 32) {
      const unsigned long* atoms = reinterpret_cast<const unsigned long*>(data);
      found = std::find(atoms, atoms + n, fullscreen) != atoms + n;
    }
    if (data) XFree(data);
    return found;
  }

  int ctl(const char* word) { return run({QUENVALECTL, word}); }
};

TEST_F(Places, NoPlaceActsWhileTheActiveWindowIsFullScreen) {
  set_option("NotOverFullScreen", std::string(1, '\1'));
  set_titles("Upper Left", 0, {"Alpha"});
  unsigned long alpha = start_program("Alpha", 300, 200);
  unsigned long video = start_program("Video", 600, 300);
  start_quenvale();
  activate(video);
  set_fullscreen(video, true);
  ASSERT_EQ(active(), video) << describe(active());
  EXPECT_TRUE(stays_at(0, 0));
  set_fullscreen(video, false);
  EXPECT_TRUE(arrive_until(0, 0, [&] { return active() == alpha; }));
}

TEST_F(Places, TheCommandSuspendsAndResumesEveryPlace) {
  set_titles("Upper Left", 0, {"Alpha"});
  unsigned long alpha = start_program("Alpha", 300, 200);
  unsigned long beta = start_program("Beta", 600, 300);
  start_quenvale();
  ASSERT_EQ(ctl("suspend"), 0) << log();
  activate(beta);
  EXPECT_TRUE(stays_at(0, 0));
  ASSERT_EQ(ctl("resume"), 0) << log();
  EXPECT_TRUE(arrive_until(0, 0, [&] { return active() == alpha; }));
  EXPECT_NE(log().find("Quenvale's places are suspended."), std::string::npos) << log();
}

// Its own suite, so that its own server alone has two monitors.
class TwoMonitors : public Places {
 protected:
  void TearDown() override {
    // Back to the one monitor of the screen's output.
    if (!m_dir.empty()) {
      run({"xrandr", "--delmonitor", "B"});
      run({"xrandr", "--delmonitor", "A"});
    }
    Places::TearDown();
  }
};

// The screen is 1280 x 800: A is its left half and takes the screen's
// output, B is the right half. The monitors change while Quenvale runs.
TEST_F(TwoMonitors, EachMonitorHasItsOwnPlacesButNoneOnTheSharedEdge) {
  set_option("EveryMonitor", std::string(1, '\1'));
  set_titles("Upper Left", 0, {"Alpha"});
  set_titles("Upper Right", 0, {"Beta"});
  set_titles("Up", 0, {"Gamma"});
  set_titles("Right", 0, {"Delta"});
  // The places of the shared edge have entries too, so that their silence
  // counts.
  set_titles("Left", 0, {"Delta"});
  set_titles("Lower Left", 0, {"Alpha"});
  set_titles("Lower Right", 0, {"Beta"});
  unsigned long alpha = start_program("Alpha", 100, 300);
  unsigned long beta = start_program("Beta", 350, 300);
  unsigned long gamma = start_program("Gamma", 600, 300);
  unsigned long delta = start_program("Delta", 850, 300);
  unsigned long other = start_program("Other", 300, 550);
  start_quenvale();
  ASSERT_EQ(run({"xrandr", "--setmonitor", "B", "640/169x800/211+640+0", "none"}), 0) << log();
  ASSERT_EQ(run({"xrandr", "--setmonitor", "A", "640/169x800/211+0+0", "screen"}), 0) << log();

  struct Case {
    int x, y;
    unsigned long acts;
  };
  // B's top midpoint is no place of the whole screen: once it acts,
  // Quenvale knows the monitors.
  for (const Case& c : {Case{960, 0, gamma}, Case{320, 0, gamma}, Case{0, 0, alpha}, Case{1279, 0, beta},
                        Case{1279, 400, delta}}) {
    SCOPED_TRACE(testing::Message() << "at " << c.x << "," << c.y);
    activate(other);
    EXPECT_TRUE(arrive_until(c.x, c.y, [&] { return active() == c.acts; })) << describe(active());
  }
  // The inner corners, and the midpoints of the shared edge, once the
  // quiet time after the last action is over.
  std::this_thread::sleep_for(3500ms);
  for (const Case& c : {Case{639, 0, 0}, Case{640, 0, 0}, Case{639, 799, 0}, Case{640, 799, 0}, Case{639, 400, 0},
                        Case{640, 400, 0}}) {
    SCOPED_TRACE(testing::Message() << "at " << c.x << "," << c.y);
    activate(other);
    EXPECT_TRUE(stays_at(c.x, c.y)) << describe(active());
  }
}

}  // namespace
}  // namespace qv_e2e
