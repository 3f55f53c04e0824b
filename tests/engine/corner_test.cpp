// Corners end to end: the pointer reaches a position, the hook reports it,
// the delay runs on the manual clock, and the configured programs are
// switched to.
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace engine_test {
namespace {

// Desktop points of the positions on the 1024 x 768 screen (y up).
const POINTL UpperLeft = {0, 767}, UpperRight = {1023, 767}, Middle = {512, 384};
// A point over no window: a press there activates nothing by itself.
const POINTL OpenSpace = {900, 200};

class Corners : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    editor = AddProgram("Editor");
    mail = AddProgram("Mail");
    md->move_pointer(Middle.x, Middle.y);
    Start();  // loads the (missing) profile: configure after it
    SetList(&At(200).titles[0], {"Editor"});
    SetList(&At(203).titles[0], {"Mail"});
  }
  void Post(ULONG id, ULONG event, ULONG state = 0) {
    WinPostMsg(ClientWindow, UM_CORNER_EVENT, MPFROM2SHORT(id, event), MPFROMLONG(state));
    Pump();
  }
  WindowId editor = 0, mail = 0;
};

TEST_F(Corners, ReachingAPositionActsOnceAfterTheDelay) {
  MoveTo(UpperLeft.x, UpperLeft.y);
  Advance(299);
  EXPECT_TRUE(Activated().empty());
  Advance(1);
  EXPECT_EQ(Activated(), std::vector<WindowId>{editor});
  EXPECT_EQ(*SuspendFlag, 1u);
  Advance(5000);
  EXPECT_EQ(Activated(), std::vector<WindowId>{editor});
}

TEST_F(Corners, ReachingAnotherPositionCancelsThePendingOne) {
  MoveTo(UpperLeft.x, UpperLeft.y);
  Advance(200);
  MoveTo(UpperRight.x, UpperRight.y);
  Advance(1000);
  EXPECT_EQ(Activated(), std::vector<WindowId>{mail});
}

TEST_F(Corners, LeavingBeforeTheDelayCancelsIt) {
  MoveTo(UpperLeft.x, UpperLeft.y);
  Advance(200);
  MoveTo(Middle.x, Middle.y);
  Advance(1000);
  EXPECT_TRUE(Activated().empty());
}

TEST_F(Corners, CornerNowActsAtOnceAndOnlyOnce) {
  MoveTo(UpperLeft.x, UpperLeft.y);
  Post(200, CORNER_NOW);
  EXPECT_EQ(Activated(), std::vector<WindowId>{editor});
  Advance(1000);
  EXPECT_EQ(Activated(), std::vector<WindowId>{editor});
}

TEST_F(Corners, LeaveAndNowForTheFloatListsDoNothing) {
  SetList(&FloatList(FloatTopId)->titles, {"Editor"});
  FloatTopWindows[1] = NULLHANDLE;
  for (ULONG id : {FloatTopId, FloatBottomId}) {
    Post(id, CORNER_LEAVE);
    Post(id, CORNER_NOW);
  }
  EXPECT_EQ(FloatTopWindows[1], NULLHANDLE);
  EXPECT_TRUE(md->log().empty());
  // Reaching one applies it.
  Post(FloatTopId, CORNER_REACH);
  EXPECT_EQ(FloatTopWindows[1], HwndOf("Editor"));
}

TEST_F(Corners, TheEntryOfTheHeldKeysActs) {
  ResetConfig();
  SetList(&At(200).titles[0x10], {"Mail"});
  SetList(&At(200).titles[0], {"Editor"});
  md->set_modifiers(os2::desktop::kCtrl);
  MoveTo(UpperLeft.x, UpperLeft.y);
  Advance(300);
  EXPECT_EQ(Activated(), std::vector<WindowId>{mail});
  EXPECT_EQ(LastTriggerState, 0x10);

  // Alt with button 1 (0x09) has nothing configured.
  MoveTo(OpenSpace.x, OpenSpace.y);
  Advance(3000);  // the hook is quiet while the firing's objects open
  md->clear_log();
  md->set_modifiers(os2::desktop::kAlt);
  md->press_button(os2::desktop::kButton1);
  MoveTo(UpperLeft.x, UpperLeft.y);
  Advance(300);
  EXPECT_EQ(LastTriggerState, 0x09);
  EXPECT_TRUE(Activated().empty());
  md->release_button(os2::desktop::kButton1);
  md->set_modifiers(0);
}

TEST_F(Corners, TriggerStateBitsAboveSixNeverIndexPastTheTables) {
  SetList(&At(200).titles[0x10], {"Mail"});
  Post(200, CORNER_REACH, 0xD0);  // 0x10 with the two bits the hook never sets
  EXPECT_EQ(LastTriggerState, 0x10);
  Post(200, CORNER_NOW, 0xFF);
  EXPECT_EQ(LastTriggerState, 0x3F);
  Post(200, CORNER_NOW, 0x50);
  EXPECT_EQ(Activated(), std::vector<WindowId>{mail});
}

TEST_F(Corners, ThePendingPositionActsWithTheLatestTriggerState) {
  ResetConfig();
  SetList(&At(200).titles[0x20], {"Mail"});
  Post(200, CORNER_REACH, 0);
  Post(203, CORNER_LEAVE, 0x20);  // another position's event
  Advance(300);
  EXPECT_EQ(Activated(), std::vector<WindowId>{mail});
}

TEST_F(Corners, EditsActWithoutSaving) {
  MoveTo(UpperLeft.x, UpperLeft.y);
  SetList(&At(200).titles[0], {"Mail"});  // changed while pending
  Advance(300);
  EXPECT_EQ(Activated(), std::vector<WindowId>{mail});
}

TEST_F(Corners, TheDelayIsReadWhenTheTimerStarts) {
  CornerConfig.Delay = 1000;
  MoveTo(UpperLeft.x, UpperLeft.y);
  CornerConfig.Delay = 10;
  Advance(999);
  EXPECT_TRUE(Activated().empty());
  Advance(1);
  EXPECT_EQ(Activated(), std::vector<WindowId>{editor});
}

}  // namespace
}  // namespace engine_test
