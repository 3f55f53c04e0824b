// The float lists on real windows: chosen on the Window List page, they
// keep their windows at the top or the bottom of the stack while the user
// raises other windows.
#include "quenvale_in_process.h"  // first: Xlib's macros break GoogleTest

#include "notebook_ids.h"

namespace qv_e2e {
namespace {

TEST_F(QuenvaleInProcessTest, FloatOnTopStaysAboveARaisedWindow) {
  unsigned long keep = start_program("Keep up", 300, 200);
  unsigned long other = start_program("Other", 350, 250);
  float_by_title(ID_POS_FLOAT_TOP, "Keep up");
  ASSERT_TRUE(pump_until([&] { return above(keep, other); }));
  for (int round = 0; round < 3; ++round) {
    user_raises(other);
    EXPECT_TRUE(pump_until([&] { return above(keep, other); })) << "round " << round;
  }
}

// A float-at-the-bottom window that comes up, by a click through the
// window manager or by a pager's activation (wmctrl -a), goes straight
// back below the others, and the float-on-top window it covered is on top
// again.
TEST_F(QuenvaleInProcessTest, FloatAtTheBottomGoesBackDownWhenRaised) {
  unsigned long keep = start_program("Keep up", 520, 150);
  unsigned long low = start_program("Low lying", 300, 200);
  unsigned long other = start_program("Other", 350, 250);
  float_by_title(ID_POS_FLOAT_TOP, "Keep up");
  float_by_title(ID_POS_FLOAT_BOTTOM, "Low lying");
  auto settled = [&] { return above(other, low) && above(keep, other); };
  ASSERT_TRUE(pump_until(settled));
  Rect frame = frame_of(low);
  struct Raise {
    const char* how;
    std::function<void()> act;
  } raises[] = {
      {"click on the title", [&] {
         move_pointer(frame.x + frame.width / 2, frame.y + 8);  // clear of the others and the title's buttons
         press_button(1, true);
         press_button(1, false);
       }},
      {"activation", [&] { activate(low); }},
  };
  for (const Raise& raise : raises) {
    activate(other);
    ASSERT_TRUE(pump_until(settled)) << raise.how;
    raise.act();
    // Quenvale is not pumped meanwhile: the window manager raises it first.
    ASSERT_TRUE(x11_test::wait_until(display(), [&] { return stacking().back() == low; })) << raise.how;
    EXPECT_TRUE(pump_until(settled)) << raise.how;
  }
}

}  // namespace
}  // namespace qv_e2e
