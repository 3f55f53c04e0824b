// The X11 backend hears of every pointer movement in the session only
// while something in the process wants it: an input hook (watch_pointer),
// a surface of its own. A process with neither, as the shell host, is
// not woken by the pointer, and a query asks the server where it is.
#include "x11_fixture.h"
// After gtest: Xlib defines None and Bool as macros.
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>

#include "desktop/x11/x11_desktop.h"

namespace {

using namespace os2::desktop;

class PointerWatchTest : public x11_test::X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    std::string error;
    m_desk = x11::X11Desktop::open(server().display_name().c_str(), &error);
    ASSERT_TRUE(m_desk) << error;
  }
  // The raw motion the backend's connection selected on the root.
  bool raw_motion_selected() {
    auto lock = m_desk->connection().lock();
    Display* d = m_desk->connection().display();
    int count = 0;
    XIEventMask* masks = XIGetSelectedEvents(d, DefaultRootWindow(d), &count);
    bool selected = false;
    for (int i = 0; i < count; ++i)
      if (masks[i].mask_len > XI_RawMotion / 8 && XIMaskIsSet(masks[i].mask, XI_RawMotion)) selected = true;
    if (masks) XFree(masks);
    return selected;
  }
  std::unique_ptr<x11::X11Desktop> m_desk;
};

TEST_F(PointerWatchTest, RawEventsOnlyWhileAHookOrASurfaceWantsThem) {
  EXPECT_FALSE(raw_motion_selected()) << "no hook, no surface: nobody watches";
  XTestFakeMotionEvent(display(), -1, 40, 60, 0);
  XSync(display(), False);
  PointerState p = m_desk->pointer();
  EXPECT_EQ(p.x, 40) << "asked of the server";
  EXPECT_EQ(p.y, m_desk->screen_size().cy - 1 - 60);

  m_desk->watch_pointer(true);
  EXPECT_TRUE(raw_motion_selected());
  m_desk->watch_pointer(false);
  EXPECT_FALSE(raw_motion_selected());

  SurfaceInfo info;
  info.title = "Own";
  info.frame = {10, 10, 100, 80};
  WindowId own = m_desk->create_surface(info);
  EXPECT_TRUE(raw_motion_selected()) << "a process with windows watches";
  m_desk->destroy_surface(own);
  EXPECT_FALSE(raw_motion_selected());
}

}  // namespace
