// The window options of an entry on real windows: brought to the pointer,
// minimized or pushed back once the pointer has been in the window and
// leaves it.
#include "quenvale_process.h"  // first: Xlib's macros break GoogleTest

namespace qv_e2e {
namespace {

constexpr uint8_t kToPointer = 0x01;
constexpr uint8_t kMinimizeOnLeave = 0x02;
constexpr uint8_t kPushBackOnLeave = 0x04;

class WindowOptions : public QuenvaleProcessTest {
 protected:
  // "Target" switched to from the upper left corner with `options`, over
  // "Other", which was active.
  void switch_with(uint8_t options) {
    set_titles("Upper Left", 0, {"Target"});
    set_window_options("Upper Left", 0, options);
    m_target = start_program("Target", 500, 400);
    m_other = start_program("Other", 450, 350);
    ASSERT_NE(m_target, 0ul);
    ASSERT_NE(m_other, 0ul);
    start_quenvale();
    activate(m_other);
    ASSERT_TRUE(arrive_until(0, 0, [&] { return active() == m_target; }));
  }
  // Into the target's frame, then out of it to where no window is, until
  // `done` holds (the hook is quiet for a while after the switch).
  ::testing::AssertionResult pass_through_target_until(const std::function<bool()>& done) {
    return repeat_until(
        [&] {
          Rect r = frame_of(m_target);
          move_pointer(r.x + r.width / 2, r.y + r.height / 2);
          dwell();
          move_pointer(kRestX, kRestY);
        },
        done);
  }

  unsigned long m_target = 0, m_other = 0;
};

TEST_F(WindowOptions, BringToPointerMovesTheWindowToTheCorner) {
  switch_with(kToPointer);
  // Centred on the pointer and kept on the screen: the frame's top left
  // is the corner.
  Rect r;
  EXPECT_TRUE(x11_test::wait_until(display(), [&] {
    r = frame_of(m_target);
    return r.x == 0 && r.y == 0;
  })) << r.x << "," << r.y;
}

TEST_F(WindowOptions, MinimizeOnLeaveIconifiesTheWindowOnceThePointerLeavesIt) {
  switch_with(kMinimizeOnLeave);
  EXPECT_FALSE(iconic(m_target));
  EXPECT_TRUE(pass_through_target_until([&] { return iconic(m_target); }));
}

TEST_F(WindowOptions, PushBackOnLeaveLowersTheWindowOnceThePointerLeavesIt) {
  switch_with(kPushBackOnLeave);
  ASSERT_GT(stack_index(m_target), stack_index(m_other));
  EXPECT_TRUE(pass_through_target_until([&] { return stack_index(m_target) < stack_index(m_other); }));
  EXPECT_FALSE(iconic(m_target));
}

}  // namespace
}  // namespace qv_e2e
