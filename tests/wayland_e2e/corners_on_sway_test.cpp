// Quenvale's corners on sway, acting on other programs' windows: which
// window a place switches to, by title and by substring, nothing when the
// pointer leaves before the delay, and bring to pointer and minimize on
// leave through sway's IPC (the scratchpad stands in for minimizing).
#include <thread>

#include "corner_ids.h"
#include "profile_bytes.h"
#include "quenvale_on_sway.h"

namespace qv_e2e {
namespace {

using namespace std::chrono_literals;

class CornersOnSway : public QuenvaleOnSway {
 protected:
  void start_two(const std::string& first, const std::string& second) {
    start_program(first);
    start_program(second);
    start_quenvale();
    focus(second);
  }
};

TEST_F(CornersOnSway, CornerSwitchesToTheWindowNamedInItsTitleList) {
  set_titles("Upper Left", 0, {"Alpha"});
  start_two("Alpha", "Beta");
  EXPECT_TRUE(arrive_until(0, 0, [&] { return focused() == "Alpha"; }));
}

TEST_F(CornersOnSway, EdgeMidpointSwitchesToAWindowMatchedBySubstring) {
  set_substrings("Right", 0, {"mma"});
  start_two("Gamma ray", "Delta");
  EXPECT_TRUE(arrive_until(kScreenWidth - 1, kScreenHeight / 2, [&] { return focused() == "Gamma ray"; }));
}

TEST_F(CornersOnSway, LeavingBeforeTheDelayDoesNothing) {
  set_value("Options", "Delay", le32(500));
  set_titles("Lower Left", 0, {"Alpha"});
  start_two("Alpha", "Beta");
  // The corner acts once it is held past the delay: the sensors are up.
  ASSERT_TRUE(arrive_until(0, kScreenHeight - 1, [&] { return focused() == "Alpha"; }));
  focus("Beta");
  move_pointer(0, kScreenHeight - 1);
  std::this_thread::sleep_for(200ms);
  move_pointer(kRestX, kRestY);
  // Longer than the delay: nothing may switch meanwhile.
  EXPECT_FALSE(wait_for([&] { return focused() != "Beta"; }, 1500)) << focused();
}

// Bring to pointer floats the window and centres it on the pointer, kept
// on the screen; leaving it for another place minimizes it (sway: into
// the scratchpad), since the pointer is seen there, outside the window.
TEST_F(CornersOnSway, BringToPointerAndMinimizeOnLeaveGoThroughSwaysIpc) {
  set_titles("Lower Right", 0, {"Alpha"});
  set_window_options("Lower Right", 0, WO_TO_POINTER | WO_MINIMIZE_ON_LEAVE);
  start_two("Alpha", "Beta");
  ASSERT_TRUE(arrive_until(kScreenWidth - 1, kScreenHeight - 1, [&] {
    auto v = view("Alpha");
    return focused() == "Alpha" && v && v->x + v->width >= kScreenWidth - 2 && v->y + v->height >= kScreenHeight - 2;
  })) << "Alpha was not brought to the lower right corner";
  move_pointer(0, 0);
  EXPECT_TRUE(wait_for([&] {
    auto v = view("Alpha");
    return v && !v->visible;
  })) << "Alpha is still shown";
}

}  // namespace
}  // namespace qv_e2e
