// Floating windows: ApplyFloatList's array and stacking order, its capacity,
// the hook keeping the groups in place, and float lists living in memory
// only.
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "profile_io.h"

namespace engine_test {
namespace {

// Drives ApplyFloatList, the engine's window messages and the profile functions against four
// programs on the memory desktop. ApplyFloatList turns a list of titles and substrings into a
// window array and restacks those windows; the hook then holds the group in place. Slot 0 of the
// array is not a window of the group: the windows start at slot 1 and NULLHANDLE ends them. The
// arrays and lists are globals, so each test sets up the ones it reads.
class Floating : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    for (const char* t : {"W1 clock", "Other", "W2 clock", "W3 clock"}) ids.push_back(AddProgram(t));
    // The pointer rests mid-screen before the engine starts, so that no corner is reached during a
    // test.
    md->move_pointer(512, 384);
    Start();
  }
  std::vector<HWND> Array(PHWND windows) const {
    std::vector<HWND> out;
    for (LONG i = 1; i < FLOAT_WINDOWS_CAPACITY && windows[i]; i++) out.push_back(windows[i]);
    return out;
  }
  std::vector<WindowId> ids;  // W1, Other, W2, W3
};

TEST_F(Floating, MatchingWindowsFormOneGroupInSwitchListOrder) {
  FLOATLIST* top = FloatList(FloatTopId);
  SetList(&top->substrings, {"clock"});
  // Raising Other first means that finding it last below can only come from the restacking.
  md->user_activate(ids[1]);  // Other on top
  Pump();
  EXPECT_TRUE(ApplyFloatList(&top->titles, &top->substrings, FloatTopWindows));
  EXPECT_EQ(Array(FloatTopWindows), (std::vector<HWND>{HwndOf("W1 clock"), HwndOf("W2 clock"), HwndOf("W3 clock")}));
  EXPECT_EQ(FloatTopWindows[0], HWND_TOP);
  EXPECT_EQ(FloatTopWindows[4], NULLHANDLE);
  // Array order is also stacking order from the top down: W1, W2, W3, then Other.
  EXPECT_EQ(TopDown(ids), (std::vector<WindowId>{ids[0], ids[2], ids[3], ids[1]}));
}

TEST_F(Floating, TheBottomGroupGoesUnderEverything) {
  FLOATLIST* bottom = FloatList(FloatBottomId);
  SetList(&bottom->titles, {"W1 clock", "W3 clock"});
  EXPECT_TRUE(ApplyFloatList(&bottom->titles, &bottom->substrings, FloatBottomWindows));
  EXPECT_EQ(Array(FloatBottomWindows), (std::vector<HWND>{HwndOf("W1 clock"), HwndOf("W3 clock")}));
  auto stack = md->stacking();
  ASSERT_GE(stack.size(), 2u);
  // The stack is listed bottom first, so W3, the last of the group, is lowest and W1 lies directly
  // above it.
  EXPECT_EQ(stack[0], ids[3]);
  EXPECT_EQ(stack[1], ids[0]);
}

TEST_F(Floating, EmptyListsEndTheArrayAndMoveNothing) {
  // A leftover window in slot 1 shows that empty lists still end the array there.
  FloatTopWindows[1] = HwndOf("Other");
  FloatTopWindows[2] = NULLHANDLE;
  md->clear_log();
  CONFIGBLOCK none = {};
  EXPECT_TRUE(ApplyFloatList(&none, &none, FloatTopWindows));
  EXPECT_EQ(FloatTopWindows[1], NULLHANDLE);
  EXPECT_TRUE(md->log().empty());
}

TEST_F(Floating, TheArrayIsNeverWrittenPastItsCapacity) {
  for (int i = 0; i < FLOAT_WINDOWS_CAPACITY + 20; i++) AddProgram("many " + std::to_string(i));
  CONFIGBLOCK subs = {}, none = {};
  SetList(&subs, {"many"});
  EXPECT_TRUE(ApplyFloatList(&none, &subs, FloatBottomWindows));
  // Slot 0 and the ending NULLHANDLE each take a place, which leaves capacity minus two for
  // windows, although 20 more than the capacity match.
  EXPECT_EQ(Array(FloatBottomWindows).size(), (size_t)FLOAT_WINDOWS_CAPACITY - 2);
  EXPECT_EQ(FloatBottomWindows[FLOAT_WINDOWS_CAPACITY - 1], NULLHANDLE);
  FreeBlock(&subs);
}

TEST_F(Floating, TheHookKeepsTheTopGroupOnTop) {
  FLOATLIST* top = FloatList(FloatTopId);
  SetList(&top->titles, {"W2 clock"});
  ApplyFloatList(&top->titles, &top->substrings, FloatTopWindows);
  Pump();
  md->user_activate(ids[1]);  // the user raises Other over it
  Pump();
  EXPECT_EQ(TopDown(ids).front(), ids[2]);
}

TEST_F(Floating, SetZOrderAndActivateServeTheHook) {
  // The first parameter is the window, the second its new place. The message is only posted, so
  // nothing moves until Pump runs.
  WinPostMsg(ClientWindow, UM_SET_ZORDER, MPFROMHWND(HwndOf("W3 clock")), MPFROMHWND(HWND_BOTTOM));
  Pump();
  EXPECT_EQ(md->stacking().front(), ids[3]);
  WinPostMsg(ClientWindow, UM_ACTIVATE, MPFROMHWND(HwndOf("Other")), 0);
  Pump();
  EXPECT_EQ(md->active_window(), ids[1]);
}

TEST_F(Floating, SaveWritesNoFloatListAndARestartStartsWithoutOne) {
  SetList(&FloatList(FloatTopId)->titles, {"W1 clock"});
  SetList(&FloatList(FloatBottomId)->substrings, {"Other"});
  // Without a title that must appear in the file, the two absence checks below would also pass on
  // an empty one.
  SetList(&At(200).titles[0], {"Saved title"});  // shows that Save wrote the file
  ASSERT_TRUE(SaveProfile(Hab));
  std::string file = os2_test::read_file(ini());
  EXPECT_NE(file.find("Saved title"), std::string::npos);
  EXPECT_EQ(file.find("W1 clock"), std::string::npos);
  EXPECT_EQ(file.find("Other"), std::string::npos);

  // Reload reads no float list either: what is in memory stays.
  LoadProfile(Hab);
  EXPECT_NE(FloatList(FloatTopId)->titles.data, nullptr);
  EXPECT_NE(FloatList(FloatBottomId)->substrings.data, nullptr);

  // A restart begins with what a new process holds, and loads the file.
  Stop();
  // The lists are globals that can outlive Stop in this same process, and loading leaves them
  // alone, so they must be cleared here to match a fresh process.
  ResetConfig();
  Start();
  for (ULONG id : {FloatTopId, FloatBottomId}) {
    EXPECT_EQ(FloatList(id)->titles.data, nullptr) << id;
    EXPECT_EQ(FloatList(id)->substrings.data, nullptr) << id;
  }
  // The saved title is back, so the file was read and the empty float lists are not due to a
  // skipped load.
  EXPECT_NE(At(200).titles[0].data, nullptr);
}

}  // namespace
}  // namespace engine_test
