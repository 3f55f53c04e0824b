// QUENHOOK on its own: a recorder window stands in for QUENVALE's client
// (it carries out restacking requests as QUENVALE does), the memory desktop
// moves the pointer, and the test reads which corner events, restacking
// requests and window changes the hook produced.
#include <gtest/gtest.h>

#include <cstring>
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

MRESULT EXPENTRY RecorderProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == UM_CORNER_EVENT)
    g_posted.push_back({msg, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1), LONGFROMMP(mp2)});
  else if (msg == UM_SET_ZORDER) {
    g_posted.push_back({msg, HWNDFROMMP(mp1), HWNDFROMMP(mp2), 0});
    WinSetWindowPos(HWNDFROMMP(mp1), HWNDFROMMP(mp2), 0, 0, 0, 0, SWP_ZORDER);
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

Posted Reach(ULONG id, ULONG state = 0) { return {UM_CORNER_EVENT, id, CORNER_REACH, state}; }
Posted Leave(ULONG id, ULONG state = 0) { return {UM_CORNER_EVENT, id, CORNER_LEAVE, state}; }
Posted Restack(HWND hwnd, HWND behind) { return {UM_SET_ZORDER, hwnd, behind, 0}; }

class Hook : public os2_test::TempSystemDir {
 protected:
  void SetUp() override {
    TempSystemDir::SetUp();
    md = os2::desktop::memory_desktop();
    md->reset();
    md->use_manual_clock(0);
    md->move_pointer(512, 384);
    hab = WinInitialize(0);
    hmq = WinCreateMsgQueue(hab, 0);
    WinRegisterClass(hab, "HookRecorder", RecorderProc, 0, 0);
    client = WinCreateWindow(HWND_OBJECT, "HookRecorder", "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, 1, NULL, NULL);
    ASSERT_NE(client, NULLHANDLE);
    ASSERT_TRUE(StartHook(client, &leave, &margin, &top, &bottom, &suspend));
    Pump();
    g_posted.clear();
  }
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
  // Another program's window and its handle, as the switch list gives it.
  HWND Program(const char* title, Rect frame, WindowId* id = nullptr) {
    WindowId added = md->add_program(title, frame);
    if (id) *id = added;
    Pump();
    std::vector<BYTE> buffer(WinQuerySwitchList(hab, NULL, 0) * sizeof(SWENTRY) + sizeof(ULONG));
    PSWBLOCK block = (PSWBLOCK)buffer.data();
    ULONG n = WinQuerySwitchList(hab, block, (ULONG)buffer.size());
    for (ULONG i = 0; i < n; i++)
      if (strcmp(block->aswentry[i].swctl.szSwtitle, title) == 0) return block->aswentry[i].swctl.hwnd;
    ADD_FAILURE() << title << " is not in the switch list";
    return NULLHANDLE;
  }
  bool Minimized(HWND hwnd) {
    SWP swp;
    return WinQueryWindowPos(hwnd, &swp) && (swp.fl & SWP_MINIMIZE);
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

// A 1024 x 600 monitor beside a 1024 x 768 one, bottoms level: each has its
// own places, except where the pointer passes on to the other monitor.
TEST_F(Hook, EveryMonitorHasItsOwnPlacesExceptOnASharedEdge) {
  md->set_screen_size(2048, 768);
  md->set_monitors({{0, 0, 1024, 600}, {1024, 0, 1024, 768}});
  struct Case {
    POINTL point;
    ULONG every;  // with PO_EVERY_MONITOR; 0: no position
    ULONG whole;  // without: the whole screen's
  } cases[] = {
      {{0, 599}, 200, 0},      {{5, 594}, 200, 0},      {{6, 599}, 0, 0},       {{512, 599}, 205, 0},
      {{0, 300}, 207, 0},      {{1023, 599}, 0, 0},     {{1023, 0}, 0, 206},    {{1023, 300}, 0, 0},
      {{1024, 767}, 200, 205}, {{1024, 0}, 0, 206},     {{1024, 384}, 0, 0},    {{1536, 767}, 205, 0},
      {{2047, 384}, 208, 208}, {{0, 767}, 0, 200},      {{500, 700}, 0, 0},
  };
  ASSERT_EQ(*QueryPlaceOptions(), 0u);
  for (ULONG options : {ULONG{PO_EVERY_MONITOR}, ULONG{0}}) {
    *QueryPlaceOptions() = options;
    for (const Case& c : cases) {
      ULONG id = options ? c.every : c.whole;
      SCOPED_TRACE(testing::Message() << "options " << options << " at " << c.point.x << "," << c.point.y);
      MoveTo(c.point.x, c.point.y);
      std::vector<Posted> expected;
      if (id) expected.push_back(Reach(id));
      EXPECT_EQ(Take(), expected);
      MoveTo(300, 300);
      Take();
    }
  }
  *QueryPlaceOptions() = 0;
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

// While QUENVALE's actions settle (SuspendFlag), the user's own movement
// counts as always: a place reached again acts, a watched window left is
// acted on at once.
TEST_F(Hook, RealMovementCountsWhileSuspended) {
  *suspend = 1;
  MoveTo(0, 767);
  MoveTo(512, 384);
  MoveTo(1023, 0);
  EXPECT_EQ(Take(), (std::vector<Posted>{Reach(200), Leave(200), Reach(204)}));

  struct Case {
    BYTE flags;
    bool minimized;
    std::vector<Posted> posted;
  } cases[] = {{LW_MINIMIZE_ON_LEAVE, true, {}}, {LW_PUSH_BACK_ON_LEAVE, false, {}}};
  int n = 0;
  for (Case& c : cases) {
    HWND w = Program(("Watched " + std::to_string(n++)).c_str(), Rect{100, 100, 200, 200});
    if (c.flags == LW_PUSH_BACK_ON_LEAVE) c.posted = {Restack(w, HWND_BOTTOM)};
    leave[0] = {w, c.flags, {}};
    leave[1].hwnd = NULLHANDLE;
    MoveTo(150, 150);
    EXPECT_TRUE(leave[0].flags & LW_ENTERED) << int(c.flags);
    Take();
    MoveTo(400, 400);
    EXPECT_EQ(leave[0].hwnd, NULLHANDLE) << int(c.flags);
    EXPECT_EQ(Minimized(w), c.minimized) << int(c.flags);
    EXPECT_EQ(Take(), c.posted) << int(c.flags);
  }
}

// A pointer message that does not move the pointer (a window opened or
// moved under it) neither enters nor leaves a watched window while the
// flag is raised; without the flag it does.
TEST_F(Hook, WhileSuspendedAPointerAtRestEntersAndLeavesNothing) {
  HWND w = Program("Watched", Rect{100, 100, 200, 200});
  MoveTo(150, 150);
  leave[0] = {w, LW_MINIMIZE_ON_LEAVE, {}};
  leave[1].hwnd = NULLHANDLE;
  *suspend = 1;
  MoveTo(150, 150);
  EXPECT_FALSE(leave[0].flags & LW_ENTERED);

  leave[0].flags |= LW_ENTERED;
  WinSetWindowPos(w, NULLHANDLE, 500, 100, 0, 0, SWP_MOVE);  // away from under the pointer
  MoveTo(150, 150);
  EXPECT_EQ(leave[0].hwnd, w);
  EXPECT_FALSE(Minimized(w));

  *suspend = 0;
  MoveTo(150, 150);
  EXPECT_EQ(leave[0].hwnd, NULLHANDLE);
  EXPECT_TRUE(Minimized(w));
}

TEST_F(Hook, RestackingAnotherWindowPutsTheFloatGroupsBack) {
  WindowId a, b, c;
  HWND ha = Program("A", Rect{0, 0, 100, 100}, &a);
  Program("B", Rect{0, 0, 100, 100}, &b);
  HWND hc = Program("C", Rect{0, 0, 100, 100}, &c);
  top[1] = ha;
  top[2] = NULLHANDLE;
  bottom[1] = hc;
  bottom[2] = NULLHANDLE;
  *suspend = 1;  // float windows are kept in place in the quiet time too
  Pump();
  Take();
  md->user_activate(b);
  Pump();
  EXPECT_EQ(Take(), (std::vector<Posted>{Restack(ha, HWND_TOP), Restack(hc, HWND_BOTTOM)}));
  // A float-on-top window raised is where it belongs: nothing to do.
  md->user_activate(a);
  Pump();
  EXPECT_TRUE(Take().empty());
  // A float-at-the-bottom window raised (a click, a pager) goes back down
  // at once, and the hook's own request does not feed back.
  md->user_activate(c);
  Pump();
  EXPECT_EQ(Take(), (std::vector<Posted>{Restack(hc, HWND_BOTTOM)}));
  EXPECT_EQ(md->stacking(), (std::vector<WindowId>{c, b, a}));
}

// Two windows in a group, each raised by the user in turn: the group is
// put back each time, and the requests settle.
TEST_F(Hook, EachFloatWindowRaisedPutsItsGroupBack) {
  WindowId ids[4];
  HWND low1 = Program("Low 1", Rect{0, 0, 100, 100}, &ids[0]);
  HWND low2 = Program("Low 2", Rect{0, 0, 100, 100}, &ids[1]);
  HWND high = Program("High", Rect{0, 0, 100, 100}, &ids[2]);
  Program("Other", Rect{0, 0, 100, 100}, &ids[3]);
  top[1] = high;
  top[2] = NULLHANDLE;
  bottom[1] = low1;
  bottom[2] = low2;
  bottom[3] = NULLHANDLE;
  std::vector<Posted> lowGroup{Restack(low1, HWND_BOTTOM), Restack(low2, low1)};
  md->user_activate(ids[3]);  // the groups go to their places
  Pump();
  Take();
  for (int round = 0; round < 2; ++round) {
    for (WindowId raised : {ids[0], ids[1]}) {
      md->user_activate(raised);
      Pump();
      EXPECT_EQ(Take(), lowGroup) << round;
      std::vector<WindowId> order = md->stacking();
      ASSERT_GE(order.size(), 4u);
      EXPECT_EQ(order[0], ids[1]) << round;
      EXPECT_EQ(order[1], ids[0]) << round;
      EXPECT_EQ(order.back(), ids[2]) << round;
    }
  }
}

}  // namespace
