// The layer's own drags as an XDND source on Xvfb, toward a target window
// made here that accepts every position: a target that never finishes the
// drop is given up after the finish wait, and Esc cancels the drag. Either
// way the drag ends as not taken and the pointer and keyboard are free
// again.

#include <gtest/gtest.h>

#include "wm_ready.h"
#include "x11_fixture.h"
// After gtest: Xlib defines None and Bool as macros.
#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "desktop/x11/xdnd_source.h"

namespace {

using namespace os2::desktop;
using namespace os2::desktop::x11;

class XdndSourceTest : public x11_test::X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(x11_test::window_manager_ready(display()));
    m_src = XOpenDisplay(server().display_name().c_str());
    m_tgt = XOpenDisplay(server().display_name().c_str());
    ASSERT_TRUE(m_src && m_tgt);
    m_source = std::make_unique<XdndSource>(m_src, [this](Event e) {
      if (auto* f = std::get_if<DragFinished>(&e)) m_finished.push_back(*f);
    });
    m_atoms = std::make_unique<XdndAtoms>(m_tgt);
    m_window = XCreateSimpleWindow(m_tgt, DefaultRootWindow(m_tgt), 200, 200, 300, 200, 0, 0, 0xffffff);
    long version = kXdndVersion;
    XChangeProperty(m_tgt, m_window, m_atoms->aware, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&version), 1);
    ASSERT_TRUE(x11_test::map_managed(m_tgt, m_window));
    m_own = XCreateSimpleWindow(m_src, DefaultRootWindow(m_src), 600, 200, 100, 100, 0, 0, 0xffffff);
    XSelectInput(m_src, m_own, ButtonPressMask | ButtonReleaseMask);
    ASSERT_TRUE(x11_test::map_managed(m_src, m_own));
  }
  void TearDown() override {
    if (display()) {
      XTestFakeButtonEvent(display(), 1, False, 0);
      XSync(display(), False);
    }
    m_source.reset();
    if (m_src) XCloseDisplay(m_src);
    if (m_tgt) XCloseDisplay(m_tgt);
  }

  // Both sides' events: the source's to it, the target's answered here,
  // every position accepted, a drop never finished.
  void pump() {
    while (XPending(m_src)) {
      XEvent e;
      XNextEvent(m_src, &e);
      if (!m_source->handle(e) && e.type == ButtonPress) m_pressed = true;
    }
    while (XPending(m_tgt)) {
      XEvent e;
      XNextEvent(m_tgt, &e);
      if (e.type != ClientMessage) continue;
      Atom type = e.xclient.message_type;
      m_heard.push_back(type);
      if (type == m_atoms->position)
        send_xdnd(m_tgt, static_cast<Window>(e.xclient.data.l[0]), m_atoms->status, m_window, 1, 0, 0,
                  static_cast<long>(m_atoms->action_copy));
    }
  }
  bool pump_until(const std::function<bool()>& done) {
    return x11_test::wait_until(m_src, [&] {
      pump();
      return done();
    });
  }
  bool heard(Atom type) const { return std::find(m_heard.begin(), m_heard.end(), type) != m_heard.end(); }

  // Presses the button over the source's window (as a drag starts on one
  // of our surfaces), starts the drag, and moves over the target; true
  // once the target heard a position.
  bool start_drag() {
    XTestFakeMotionEvent(display(), -1, center(m_src, m_own).first, center(m_src, m_own).second, 0);
    XTestFakeButtonEvent(display(), 1, True, 0);
    XSync(display(), False);
    if (!pump_until([&] { return m_pressed; })) return false;
    m_pressed = false;
    if (!m_source->begin(DragContent{{"/tmp/a"}, "items"})) return false;
    XTestFakeMotionEvent(display(), -1, center(m_tgt, m_window).first, center(m_tgt, m_window).second, 0);
    XSync(display(), False);
    return pump_until([&] { return heard(m_atoms->position); });
  }
  static std::pair<int, int> center(Display* d, Window w) {
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), 50, 50, &x, &y, &child);
    return {x, y};
  }
  void key(KeySym sym) {
    KeyCode code = XKeysymToKeycode(display(), sym);
    XTestFakeKeyEvent(display(), code, True, 0);
    XTestFakeKeyEvent(display(), code, False, 0);
    XSync(display(), False);
  }
  // Nobody holds the pointer or the keyboard: another client may grab them.
  bool grabs_free() {
    Window root = DefaultRootWindow(m_tgt);
    bool free = XGrabPointer(m_tgt, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None,
                             CurrentTime) == GrabSuccess &&
                XGrabKeyboard(m_tgt, root, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
    XUngrabPointer(m_tgt, CurrentTime);
    XUngrabKeyboard(m_tgt, CurrentTime);
    XSync(m_tgt, False);
    return free;
  }

  Display* m_src = nullptr;
  Display* m_tgt = nullptr;
  std::unique_ptr<XdndSource> m_source;
  std::unique_ptr<XdndAtoms> m_atoms;
  Window m_window = None;  // the target's
  Window m_own = None;     // the source's, where the button goes down
  bool m_pressed = false;
  std::vector<Atom> m_heard;  // what the target heard, in order
  std::vector<DragFinished> m_finished;
};

TEST_F(XdndSourceTest, ATargetThatNeverFinishesIsGivenUp) {
  m_source->set_finish_wait(std::chrono::milliseconds(300));
  ASSERT_TRUE(start_drag());
  XTestFakeButtonEvent(display(), 1, False, 0);
  XSync(display(), False);
  ASSERT_TRUE(pump_until([&] { return heard(m_atoms->drop); }));
  EXPECT_TRUE(m_finished.empty());  // still waiting for the target's word
  ASSERT_TRUE(pump_until([&] { return !m_finished.empty(); }));
  EXPECT_FALSE(m_finished[0].taken);
  EXPECT_FALSE(m_source->dragging());
  EXPECT_TRUE(grabs_free());
  // The next drag starts.
  ASSERT_TRUE(start_drag());
}

TEST_F(XdndSourceTest, EscCancelsTheDrag) {
  ASSERT_TRUE(start_drag());
  key(XK_a);  // other keys do nothing
  pump();
  EXPECT_TRUE(m_source->dragging());
  key(XK_Escape);
  ASSERT_TRUE(pump_until([&] { return !m_finished.empty(); }));
  EXPECT_FALSE(m_finished[0].taken);
  EXPECT_FALSE(m_source->dragging());
  ASSERT_TRUE(pump_until([&] { return heard(m_atoms->leave); }));
  // The button still held changes nothing: no drop follows.
  XTestFakeButtonEvent(display(), 1, False, 0);
  XSync(display(), False);
  XSync(m_src, False);
  pump();
  EXPECT_FALSE(heard(m_atoms->drop));
  EXPECT_EQ(m_finished.size(), 1u);
  EXPECT_TRUE(grabs_free());
}

}  // namespace
