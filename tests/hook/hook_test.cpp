// QUENHOOK on its own: a recorder window stands in for QUENVALE's client,
// the memory desktop moves the pointer, and the test reads which corner
// events, restacking requests and window changes the hook produced.
#include <gtest/gtest.h>

#include <vector>

#include "desktop/memory_desktop.h"
#include "hook_interface.h"
#include "pm/test_support.h"
#include "temp_system_dir.h"

namespace {

using os2::desktop::Rect;
using os2::desktop::WindowId;

// The tests move the memory desktop's pointer or restack its windows, pump the queue, and compare
// what the hook posted with an expected list. RecorderProc turns the two message kinds into Posted
// records in one global vector, and Take copies and empties it, so a comparison covers what
// arrived since the last Take. StartHook hands the fixture pointers to the hook's own variables,
// and tests change its settings by writing through them.
struct Posted {
  ULONG msg;
  ULONG id;     // UM_CORNER_EVENT: position; UM_SET_ZORDER: window
  ULONG event;  // UM_CORNER_EVENT: event code; UM_SET_ZORDER: behind
  ULONG state;  // UM_CORNER_EVENT: TriggerState
  bool operator==(const Posted&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Posted& p) {
  return out << "{" << std::hex << p.msg << ", " << std::dec << p.id << ", " << p.event << ", " << p.state << "}";
}

std::vector<Posted> g_posted;

// Position and event share mp1 as its low and high words, and the trigger state fills mp2.
// Recorded messages still go on to the default procedure.
MRESULT EXPENTRY RecorderProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == UM_CORNER_EVENT)
    g_posted.push_back({msg, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1), LONGFROMMP(mp2)});
  else if (msg == UM_SET_ZORDER)
    g_posted.push_back({msg, HWNDFROMMP(mp1), HWNDFROMMP(mp2), 0});
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

Posted Reach(ULONG id, ULONG state = 0) { return {UM_CORNER_EVENT, id, CORNER_REACH, state}; }
Posted Leave(ULONG id, ULONG state = 0) { return {UM_CORNER_EVENT, id, CORNER_LEAVE, state}; }

class Hook : public os2_test::TempSystemDir {
 protected:
  void SetUp() override {
    TempSystemDir::SetUp();
    md = os2::desktop::memory_desktop();
    md->reset();
    md->use_manual_clock(0);
    // The centre of the screen belongs to no position, so a test's first move to a corner is a
    // fresh reach.
    md->move_pointer(512, 384);
    hab = WinInitialize(0);
    hmq = WinCreateMsgQueue(hab, 0);
    WinRegisterClass(hab, "HookRecorder", RecorderProc, 0, 0);
    client = WinCreateWindow(HWND_OBJECT, "HookRecorder", "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, 1, NULL, NULL);
    ASSERT_NE(client, NULLHANDLE);
    ASSERT_TRUE(StartHook(client, &leave, &margin, &top, &bottom, &suspend));
    // Messages caused by starting the hook are delivered and dropped here, or they would turn up
    // in a test's first Take.
    Pump();
    g_posted.clear();
  }
  // The order matters: the hook stops before the window it posts to is destroyed, and the window
  // goes before its queue.
  void TearDown() override {
    StopHook();
    WinDestroyWindow(client);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    md->use_real_clock();
    TempSystemDir::TearDown();
  }
  void Pump() { os2::pm::test::pump_until_idle(hab); }
  void MoveTo(LONG x, LONG y) {
    md->move_pointer(x, y);
    Pump();
  }
  std::vector<Posted> Take() {
    auto out = g_posted;
    g_posted.clear();
    return out;
  }

  os2::desktop::MemoryDesktop* md = nullptr;
  HAB hab = 0;
  HMQ hmq = 0;
  HWND client = 0;
  PLEAVEWATCHENTRY leave = nullptr;
  PSHORT margin = nullptr;
  PHWND top = nullptr, bottom = nullptr;
  PULONG suspend = nullptr;
};

TEST_F(Hook, StartHookHandsOutUsableSharedVariables) {
  EXPECT_EQ(*margin, 5);
  EXPECT_EQ(*suspend, 0u);
  EXPECT_EQ(leave[0].hwnd, NULLHANDLE);
  EXPECT_EQ(top[0], HWND_TOP);
  EXPECT_EQ(bottom[0], HWND_BOTTOM);
  EXPECT_EQ(top[1], NULLHANDLE);
  // A second StopHook is harmless, and the variables stay valid.
  EXPECT_TRUE(StopHook());
  EXPECT_TRUE(StopHook());
  // With the hook running this move would report position 200, so an empty list shows that it has
  // stopped.
  MoveTo(0, 767);
  EXPECT_TRUE(Take().empty());
  *margin = 9;
}

TEST_F(Hook, EachPositionIsReachedWithinTheMargin) {
  // 1024 x 768 screen, margin 5; y counts up from the bottom.
  struct Case {
    POINTL point;
    ULONG id;  // 0: no position
  } cases[] = {
      {{0, 767}, 200},   {{5, 762}, 200},    {{6, 767}, 0},     {{0, 0}, 201},     {{4, 3}, 201},
      {{1023, 767}, 203}, {{1018, 762}, 203}, {{1023, 0}, 204},  {{512, 767}, 205}, {{507, 767}, 205},
      {{518, 767}, 0},   {{512, 766}, 0},    {{512, 0}, 206},   {{0, 384}, 207},   {{0, 389}, 207},
      {{1023, 380}, 208}, {{1022, 384}, 0},   {{300, 300}, 0},
  };
  // The margin counts in both directions at a corner: (5, 762) is 5 from both edges and still
  // inside, (6, 767) is not. At an edge's middle it counts along the edge alone: 507 is 512 - 5
  // and inside, 518 is outside, and (512, 766) misses by being one row off the edge.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
    MoveTo(c.point.x, c.point.y);
    std::vector<Posted> expected;
    if (c.id) expected.push_back(Reach(c.id));
    EXPECT_EQ(Take(), expected);
    MoveTo(512, 384);
    expected.clear();
    if (c.id) expected.push_back(Leave(c.id));
    EXPECT_EQ(Take(), expected);
  }
}

TEST_F(Hook, MovingBetweenPositionsLeavesTheOldOneFirst) {
  MoveTo(0, 767);
  MoveTo(2, 765);  // still the same corner: nothing new
  MoveTo(512, 767);
  EXPECT_EQ(Take(), (std::vector<Posted>{Reach(200), Leave(200), Reach(205)}));
  *margin = 0;
  // One pixel off both edges is within a margin of 5 but not of 0, so the old position is left and
  // corner 200 is not reached.
  MoveTo(1, 766);
  EXPECT_EQ(Take(), (std::vector<Posted>{Leave(205)}));
}

TEST_F(Hook, TheTriggerStateIsWhatIsHeld) {
  md->set_modifiers(os2::desktop::kCtrl | os2::desktop::kShift);
  MoveTo(0, 0);
  EXPECT_EQ(Take(), (std::vector<Posted>{Reach(201, 0x30)}));
  // Pressing a button at the position reaches it again with the new state.
  md->set_modifiers(os2::desktop::kAlt);
  md->press_button(os2::desktop::kButton1);
  Pump();
  md->press_button(os2::desktop::kButton3);
  Pump();
  EXPECT_EQ(Take(), (std::vector<Posted>{Reach(201, 0x09), Reach(201, 0x0D)}));
  // The states add up from one bit per thing held: button 3 raised 0x09 to 0x0D, so it is 0x04,
  // and releasing button 1 leaves 0x0C, so Alt is 0x08 and button 1 is 0x01.
  md->release_button(os2::desktop::kButton1);
  Pump();
  md->set_modifiers(0);
  md->release_button(os2::desktop::kButton3);
  Pump();
  MoveTo(512, 384);
  EXPECT_EQ(Take(), (std::vector<Posted>{Reach(201, 0x0C), Reach(201, 0), Leave(201)}));
}

TEST_F(Hook, NothingIsPostedWhileSuspended) {
  *suspend = 1;
  MoveTo(0, 767);
  MoveTo(512, 384);
  EXPECT_TRUE(Take().empty());
  *suspend = 0;
  // Just a reach is expected: the corner visited during the suspension was not remembered, so no
  // late leave for 200 comes first.
  MoveTo(1023, 0);
  EXPECT_EQ(Take(), (std::vector<Posted>{Reach(204)}));
}

TEST_F(Hook, RestackingAnotherWindowPutsTheFloatGroupsBack) {
  WindowId a = md->add_program("A", Rect{0, 0, 100, 100});
  WindowId b = md->add_program("B", Rect{0, 0, 100, 100});
  WindowId c = md->add_program("C", Rect{0, 0, 100, 100});
  (void)b;
  // Without a buffer the call only answers the number of entries, which sizes the buffer for the
  // second call.
  ULONG n = WinQuerySwitchList(hab, NULL, 0);
  std::vector<BYTE> buffer(n * sizeof(SWENTRY) + 4);
  PSWBLOCK block = (PSWBLOCK)buffer.data();
  WinQuerySwitchList(hab, block, (ULONG)buffer.size());
  HWND ha = block->aswentry[0].swctl.hwnd, hc = block->aswentry[2].swctl.hwnd;
  top[1] = ha;
  top[2] = NULLHANDLE;
  bottom[1] = hc;
  bottom[2] = NULLHANDLE;
  // Adding the programs and filling the groups may already have caused requests, so these are
  // thrown away before the activation under test.
  Pump();
  Take();
  md->user_activate(b);
  Pump();
  EXPECT_EQ(Take(), (std::vector<Posted>{{UM_SET_ZORDER, ha, HWND_TOP, 0}, {UM_SET_ZORDER, hc, HWND_BOTTOM, 0}}));
  // Restacking a float window itself asks for nothing.
  md->user_activate(a);
  md->user_activate(c);
  Pump();
  EXPECT_TRUE(Take().empty());
}

}  // namespace
