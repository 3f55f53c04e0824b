// The place options and suspension end to end on the memory desktop: two
// monitors side by side, each monitor's own places, places kept quiet over
// a full-screen window, and every place switched off and on again by
// quenvalectl or the engine's own call.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "engine_fixture.h"
#include "profile_io.h"
#include "suspend.h"

extern char** environ;

namespace engine_test {
namespace {

// Two 1024 x 768 monitors side by side: A on the left, B on the right.
const Rect MonitorA = {0, 0, 1024, 768}, MonitorB = {1024, 0, 1024, 768};
const POINTL Rest = {512, 384};  // inside A, no place

class Places : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    md->set_screen_size(2048, 768);
    md->set_monitors({MonitorA, MonitorB});
    // One program per position, named after it.
    for (ULONG id : PositionIds) programs[id] = AddProgram("P" + std::to_string(id), {300, 300, 300, 200});
    md->move_pointer(Rest.x, Rest.y);
    Start();
    for (ULONG id : PositionIds) SetList(&At(id).titles[0], {("P" + std::to_string(id)).c_str()});
  }

  void SetOptions(ULONG options) { *CornerConfig.PlaceOptions = options; }

  // The position whose program the pointer's arrival at (x, y) switched
  // to, 0 for none. The pointer comes from the rest, after the hook's quiet
  // time of any earlier action.
  ULONG ActedAt(LONG x, LONG y) {
    MoveTo(Rest.x, Rest.y);
    Advance(SUSPEND_TIMEOUT + 1);
    md->clear_log();
    MoveTo(x, y);
    Advance((ULONG)CornerConfig.Delay);
    auto activated = Activated();
    if (activated.empty()) return 0;
    for (ULONG id : PositionIds)
      if (programs[id] == activated.front()) return id;
    return 1;  // some other window
  }

  std::map<ULONG, WindowId> programs;
};

struct PlaceCase {
  POINTL point;
  ULONG acts;  // position id, 0 for none
};

TEST_F(Places, EveryMonitorHasItsOwnPlacesButNoneOnTheSharedEdge) {
  SetOptions(PO_EVERY_MONITOR);
  const PlaceCase cases[] = {
      // A: its outer corners and midpoints act; those on the edge it shares with B do not.
      {{0, 767}, 200}, {{0, 0}, 201}, {{1023, 767}, 0}, {{1023, 0}, 0},
      {{512, 767}, 205}, {{512, 0}, 206}, {{0, 384}, 207}, {{1023, 384}, 0},
      // B, the mirror image.
      {{1024, 767}, 0}, {{1024, 0}, 0}, {{2047, 767}, 203}, {{2047, 0}, 204},
      {{1536, 767}, 205}, {{1536, 0}, 206}, {{1024, 384}, 0}, {{2047, 384}, 208},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.point.x << "," << c.point.y);
    EXPECT_EQ(ActedAt(c.point.x, c.point.y), c.acts);
  }
}

TEST_F(Places, WithoutTheOptionThePlacesAreTheWholeScreens) {
  const PlaceCase cases[] = {
      {{1024, 767}, 205}, {{2047, 767}, 203}, {{0, 0}, 201}, {{1024, 0}, 206}, {{512, 767}, 0}, {{1536, 0}, 0},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.point.x << "," << c.point.y);
    EXPECT_EQ(ActedAt(c.point.x, c.point.y), c.acts);
  }
}

// A lower monitor on the left: its top edge is an edge of its own, so its
// upper left corner is a place; a window brought there stays on it.
TEST_F(Places, BringToPointerKeepsTheWindowOnThePointersMonitor) {
  md->set_monitors({{0, 0, 1024, 600}, MonitorB});
  At(200).options[0] = WO_TO_POINTER;
  SetOptions(PO_EVERY_MONITOR);
  ASSERT_EQ(ActedAt(0, 599), 200u);
  EXPECT_EQ(FrameOf(programs[200]), (Rect{0, 400, 300, 200}));
  // Unticked, the whole screen bounds it, as it always did.
  SetOptions(0);
  MoveTo(Rest.x, Rest.y);
  MoveTo(0, 599);
  SwitchToWindows(&At(200).titles[0], &At(200).substrings[0], WO_TO_POINTER);
  EXPECT_EQ(FrameOf(programs[200]), (Rect{0, 499, 300, 200}));
}

TEST_F(Places, NoPlaceActsOnAMonitorWhoseActiveWindowIsFullScreen) {
  WindowId video = AddProgram("Video", MonitorA);
  md->set_fullscreen(video, true);
  struct Case {
    ULONG options;
    POINTL point;
    ULONG acts;
  };
  const Case cases[] = {
      {0, {0, 767}, 200},                                        // the option off: as always
      {PO_NOT_OVER_FULLSCREEN, {0, 767}, 0},                     // A is covered
      {PO_NOT_OVER_FULLSCREEN, {2047, 767}, 203},                // B is not
      {PO_NOT_OVER_FULLSCREEN | PO_EVERY_MONITOR, {512, 0}, 0},  // nor any of A's own places
      {PO_NOT_OVER_FULLSCREEN | PO_EVERY_MONITOR, {1536, 0}, 206},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "options " << c.options << " at " << c.point.x << "," << c.point.y);
    SetOptions(c.options);
    md->user_activate(video);
    EXPECT_EQ(ActedAt(c.point.x, c.point.y), c.acts);
  }
  // Once the window leaves full screen, A's corner acts again.
  SetOptions(PO_NOT_OVER_FULLSCREEN);
  md->set_fullscreen(video, false);
  md->user_activate(video);
  EXPECT_EQ(ActedAt(0, 767), 200u);
}

TEST_F(Places, PlaceOptionsAreKeysOfTheirOwnThatSaveAndReloadKeep) {
  auto keys = [&] {
    HINI hini = PrfOpenProfile(Hab, ProfilePath);
    std::vector<ULONG> sizes;
    for (PCSZ key : {KEY_NOT_OVER_FULLSCREEN, KEY_EVERY_MONITOR}) {
      ULONG size = 0;
      PrfQueryProfileSize(hini, APP_OPTIONS, key, &size);
      sizes.push_back(size);
    }
    PrfCloseProfile(hini);
    return sizes;
  };
  ASSERT_EQ(SaveProfile(Hab), 1u);
  EXPECT_EQ(keys(), (std::vector<ULONG>{0, 0}));  // unused options leave no trace
  SetOptions(PO_EVERY_MONITOR);
  ASSERT_EQ(SaveProfile(Hab), 1u);
  EXPECT_EQ(keys(), (std::vector<ULONG>{0, 1}));
  SetOptions(PO_NOT_OVER_FULLSCREEN);
  ASSERT_EQ(LoadProfile(Hab), 1u);
  EXPECT_EQ(*CornerConfig.PlaceOptions, (ULONG)PO_EVERY_MONITOR);
  SetOptions(0);
  ASSERT_EQ(SaveProfile(Hab), 1u);
  EXPECT_EQ(keys(), (std::vector<ULONG>{0, 0}));
}

// QUENVALE with a runtime folder of its own, so its command queue is the
// case's alone; quenvalectl runs as the user runs it.
class Suspension : public Places {
 protected:
  void SetUp() override {
    m_runtime.Enter();
    Places::SetUp();
  }
  void TearDown() override {
    Places::TearDown();
    m_runtime.Leave();
  }

  struct Run {
    int status = -1;
    std::string output;  // standard output and error
  };
  // Runs quenvalectl while QUENVALE's queue is pumped.
  Run Ctl(const char* word) {
    std::filesystem::path out = m_runtime.path() / "ctl.out";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const char* argv[] = {QUENVALECTL, word, nullptr};
    pid_t pid = -1;
    Run run;
    if (posix_spawn(&pid, QUENVALECTL, &actions, nullptr, const_cast<char**>(argv), environ) == 0) {
      int status = 0;
      while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (started) Pump();
        ::usleep(1000);
      }
      run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    run.output = text.str();
    return run;
  }

  OwnRuntimeDir m_runtime;
};

TEST_F(Suspension, TheCommandSuspendsAndResumesEveryPlace) {
  Run run = Ctl("suspend");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, "Quenvale's places are suspended.\n");
  EXPECT_TRUE(PlacesSuspended);
  EXPECT_STREQ(StatusText, "1. Places suspended: none acts until resumed");
  EXPECT_EQ(ActedAt(0, 767), 0u);
  EXPECT_EQ(Ctl("status").output, "Quenvale's places are suspended.\n");

  run = Ctl("toggle");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, "Quenvale's places are acting.\n");
  EXPECT_STREQ(StatusText, "2. Places resumed");
  EXPECT_EQ(ActedAt(0, 767), 200u);
  EXPECT_EQ(Ctl("resume").output, "Quenvale's places are acting.\n");
}

// A delay already running when the places are suspended comes to nothing,
// and the float lists still follow their windows.
TEST_F(Suspension, SuspendingDropsAPendingDelayAndLeavesTheFloatListsAlone) {
  MoveTo(0, 767);
  Advance(100);
  SuspendPlaces(TRUE);
  Advance(1000);
  EXPECT_TRUE(Activated().empty());
  SetList(&FloatList(FloatTopId)->titles, {"P201"});
  WinPostMsg(ClientWindow, UM_CORNER_EVENT, MPFROM2SHORT(FloatTopId, CORNER_REACH), 0);
  Pump();
  EXPECT_EQ(FloatTopWindows[1], HwndOf("P201"));
  // Not kept: the next start acts again.
  Stop();
  Start();
  EXPECT_FALSE(PlacesSuspended);
}

TEST_F(Suspension, TheCommandSaysSoWhenNoQuenvaleRuns) {
  Stop();
  Run run = Ctl("suspend");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, "quenvalectl: Quenvale is not running for this user\n");
  run = Ctl("sleep");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.output, "usage: quenvalectl suspend | resume | toggle | status\n");
}

}  // namespace
}  // namespace engine_test
