// The float lists on real windows: set on the Window List page, they keep
// their windows at the top or the bottom of the stack while other windows
// are raised by the user.
#include "quenvale_in_process.h"  // first: Xlib's macros break GoogleTest

#include "notebook.h"
#include "notebook_ids.h"

namespace qv_e2e {
namespace {

class FloatLists : public QuenvaleInProcessTest {
 protected:
  // Chooses the float list on the page and adds `part` to its substrings,
  // as a user does it.
  void float_by_substring(ULONG list, const char* part) {
    HWND radio = item(PAGE_WINDOWLIST, list);
    click(radio);
    ASSERT_TRUE(pump_until([&] { return SHORT1FROMMR(WinSendMsg(radio, BM_QUERYCHECK, 0, 0)) == 1; }));
    WinSetWindowText(item(PAGE_WINDOWLIST, ID_SUBSTRING_ENTRY), part);
    click(item(PAGE_WINDOWLIST, ID_SUBSTRING_ADD));
    HWND substrings = item(PAGE_WINDOWLIST, ID_SUBSTRING_LIST);
    ASSERT_TRUE(pump_until([&] { return SHORT1FROMMR(WinSendMsg(substrings, LM_QUERYITEMCOUNT, 0, 0)) == 1; }));
  }
  // The user raises a window; while the test does not pump, Quenvale
  // cannot answer yet, so the raise is seen on the screen first.
  void user_raises(unsigned long client) {
    raise(client);
    ASSERT_TRUE(x11_test::wait_until(display(), [&] { return stacking().back() == client; }));
  }
  bool above(unsigned long upper, unsigned long lower) {
    int u = stack_index(upper), l = stack_index(lower);
    return u >= 0 && l >= 0 && u > l;
  }
};

TEST_F(FloatLists, FloatOnTopStaysAboveARaisedWindow) {
  unsigned long keep = start_program("Keep up", 300, 200);
  unsigned long other = start_program("Other", 350, 250);
  float_by_substring(ID_POS_FLOAT_TOP, "Keep");
  ASSERT_TRUE(pump_until([&] { return above(keep, other); }));
  for (int round = 0; round < 3; ++round) {
    user_raises(other);
    EXPECT_TRUE(pump_until([&] { return above(keep, other); })) << "round " << round;
  }
}

TEST_F(FloatLists, FloatAtTheBottomStaysBelowARaisedWindow) {
  unsigned long low = start_program("Low lying", 300, 200);
  unsigned long other = start_program("Other", 350, 250);
  float_by_substring(ID_POS_FLOAT_BOTTOM, "Low");
  ASSERT_TRUE(pump_until([&] { return above(other, low); }));
  user_raises(low);
  EXPECT_TRUE(pump_until([&] { return above(other, low); }));
}

}  // namespace
}  // namespace qv_e2e
