// The test X server: it comes up with a window manager on a display of its
// own, two servers run side by side, and stop() ends both processes.
// GoogleTest first: Xlib defines None and Bool as macros.
#include "x11_fixture.h"

#include <X11/Xlib.h>
#include <stdlib.h>
#include <sys/wait.h>

namespace x11_test {
namespace {

class X11ServerTest : public X11Test {};

TEST_F(X11ServerTest, SuiteServerIsReachableWithWindowManagerAndDisplaySet) {
  EXPECT_EQ(std::string(getenv("DISPLAY")), server().display_name());
  Display* d = display();
  EXPECT_EQ(DisplayWidth(d, DefaultScreen(d)), 1280);
  EXPECT_EQ(DisplayHeight(d, DefaultScreen(d)), 800);
  EXPECT_EQ(DefaultDepth(d, DefaultScreen(d)), 24);
  Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
  EXPECT_NE(check, static_cast<Atom>(None));
}

TEST_F(X11ServerTest, SecondServerGetsAnotherDisplayAndStopEndsBoth) {
  X11Server other;
  std::string error;
  ASSERT_TRUE(other.start(&error)) << error;
  EXPECT_NE(other.display_name(), server().display_name());
  pid_t xvfb = other.xvfb_pid();
  pid_t wm = other.wm_pid();
  other.stop();
  EXPECT_FALSE(other.running());
  // Both were reaped by stop(): no process with these ids is our child.
  int status = 0;
  EXPECT_EQ(waitpid(xvfb, &status, WNOHANG), -1);
  EXPECT_EQ(waitpid(wm, &status, WNOHANG), -1);
}

}  // namespace
}  // namespace x11_test
