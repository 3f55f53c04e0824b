// Timers on the manual clock: a WM_TIMER per period, restart from now,
// stop, and PM's order of posted messages, paint and timers.
#include <thread>

#include "pm_fixture.h"

namespace pmtest {
namespace {

using os2::pm::test::advance;

class TimerTest : public PmTest {
 protected:
  void SetUp() override {
    PmTest::SetUp();
    w = WinCreateWindow(HWND_OBJECT, kRecorderClass, "", 0, 0, 0, 0, 0, 0, HWND_TOP, 1, nullptr, nullptr);
    log().name(w, "w");
  }
  // WM_TIMER ids dispatched so far, in order.
  std::vector<ULONG> fired() {
    pump(hab);
    std::vector<ULONG> ids;
    for (const Logged& l : log().named_entries())
      if (l.msg == WM_TIMER) ids.push_back(SHORT1FROMMP(l.mp1));
    log().clear();
    return ids;
  }
  // Moves the clock in one step and pumps once.
  std::vector<ULONG> jump(uint64_t ms) {
    desk().advance_clock(ms);
    return fired();
  }
  HWND w = 0;
};

TEST_F(TimerTest, FiresOncePerPeriodAndNotBefore) {
  ASSERT_EQ(WinStartTimer(hab, w, 200, 300), 200u);
  EXPECT_TRUE(jump(299).empty());
  EXPECT_EQ(jump(1), std::vector<ULONG>{200});
  EXPECT_TRUE(jump(299).empty());
  EXPECT_EQ(jump(1), std::vector<ULONG>{200});
  // A clock that jumps three periods gives one WM_TIMER, as PM coalesces.
  EXPECT_EQ(jump(900), std::vector<ULONG>{200});
}

TEST_F(TimerTest, RestartResetsAndStopEnds) {
  WinStartTimer(hab, w, 200, 300);
  EXPECT_TRUE(jump(200).empty());
  WinStartTimer(hab, w, 200, 300);  // restart: due 300 ms from now
  EXPECT_TRUE(jump(200).empty());
  EXPECT_EQ(jump(100), std::vector<ULONG>{200});
  EXPECT_TRUE(WinStopTimer(hab, w, 200));
  EXPECT_TRUE(jump(1000).empty());
  EXPECT_FALSE(WinStopTimer(hab, w, 200));
  EXPECT_EQ(WinGetLastError(hab), ULONG{PMERR_TIMER_NOT_FOUND});
}

TEST_F(TimerTest, SeveralTimersFireInDueOrderWhenAdvancedStepByStep) {
  WinStartTimer(hab, w, 211, 3000);
  WinStartTimer(hab, w, 200, 300);
  advance(3000, hab, [](HAB h) { pump(h); });
  std::vector<ULONG> ids = fired();
  ASSERT_FALSE(ids.empty());
  // Ten ticks of the 300 ms timer and one of the 3000 ms timer; at the
  // instant both are due they come in the order they were started.
  std::vector<ULONG> expected(9, 200);
  expected.push_back(211);
  expected.push_back(200);
  EXPECT_EQ(ids, expected);
}

TEST_F(TimerTest, PostedComeBeforePaintAndPaintBeforeTimers) {
  HWND shown = WinCreateWindow(HWND_DESKTOP, kRecorderClass, "", WS_VISIBLE, 0, 0, 10, 10, 0, HWND_TOP, 2, nullptr,
                               nullptr);
  log().name(shown, "shown");
  pump(hab);
  log().clear();
  WinStartTimer(hab, w, 5, 10);
  desk().advance_clock(10);
  WinInvalidateRect(shown, nullptr, FALSE);
  WinPostMsg(w, WM_USER, 0, 0);
  static const Expected order_seq[] = {
      {WM_USER, kPosted, "w"}, {WM_PAINT, kPosted, "shown"}, {WM_TIMER, kPosted, "w"}, {0}};
  pump(hab);
  CHECK_SEQUENCE(order_seq);
}

TEST_F(TimerTest, BlockingGetMsgWakesWhenTheClockIsAdvancedElsewhere) {
  WinStartTimer(hab, w, 7, 500);
  // Another thread moves the clock, and later posts: the waiting
  // WinGetMsg must notice both without polling.
  std::thread driver([] {
    desk().advance_clock(500);
  });
  QMSG q;
  ASSERT_TRUE(WinGetMsg(hab, &q, 0, 0, 0));
  EXPECT_EQ(q.msg, ULONG{WM_TIMER});
  EXPECT_EQ(SHORT1FROMMP(q.mp1), 7);
  driver.join();
  WinStopTimer(hab, w, 7);
  std::thread poster([this] { WinPostMsg(w, WM_USER, 0, 0); });
  ASSERT_TRUE(WinGetMsg(hab, &q, 0, 0, 0));
  EXPECT_EQ(q.msg, ULONG{WM_USER});
  poster.join();
}

TEST_F(TimerTest, BadTimerArguments) {
  EXPECT_EQ(WinStartTimer(hab, 0x1bad0001, 1, 10), 0u);
  EXPECT_EQ(WinGetLastError(hab), ULONG{PMERR_INVALID_HWND});
  EXPECT_EQ(WinStartTimer(hab, w, TID_USERMAX + 1, 10), 0u);
  WinStartTimer(hab, w, 9, 0);
  EXPECT_EQ(jump(5), std::vector<ULONG>{9}) << "a zero period does not flood the queue";
  WinStopTimer(hab, w, 9);
  ULONG queue_timer = WinStartTimer(hab, 0, 0, 10);
  EXPECT_GT(queue_timer, ULONG{TID_USERMAX}) << "a queue timer gets an id of the layer's choosing";
  desk().advance_clock(10);
  QMSG q;
  ASSERT_TRUE(WinPeekMsg(hab, &q, 0, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_EQ(q.hwnd, 0u);
  EXPECT_EQ(SHORT1FROMMP(q.mp1), queue_timer & 0xffff);
}

}  // namespace
}  // namespace pmtest
