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

// A float window that the user brings up himself stays up (Quenvale does
// not fight the user); the next window raised puts it back at the bottom.
TEST_F(QuenvaleInProcessTest, FloatAtTheBottomGoesBackBelowWhenAnotherWindowIsRaised) {
  unsigned long low = start_program("Low lying", 300, 200);
  unsigned long other = start_program("Other", 350, 250);
  unsigned long third = start_program("Third", 400, 300);
  float_by_title(ID_POS_FLOAT_BOTTOM, "Low lying");
  ASSERT_TRUE(pump_until([&] { return above(other, low) && above(third, low); }));
  user_raises(low);
  pump_until([] { return false; }, std::chrono::milliseconds(200));
  EXPECT_TRUE(above(low, third));
  user_raises(other);
  EXPECT_TRUE(pump_until([&] { return above(other, low) && above(third, low); }));
}

}  // namespace
}  // namespace qv_e2e
