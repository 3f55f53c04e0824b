// OpenObjects and the suspension it starts: the hook stays quiet for 3000 ms
// after the last firing.
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace engine_test {
namespace {

class Objects : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    md->move_pointer(512, 384);
    Start();
  }
};

TEST_F(Objects, AnEmptyListStillSuspendsTheHookFor3000ms) {
  CONFIGBLOCK none = {};
  EXPECT_TRUE(OpenObjects(&none));
  EXPECT_EQ(*SuspendFlag, 1u);
  Advance(2999);
  EXPECT_EQ(*SuspendFlag, 1u);
  Advance(1);
  EXPECT_EQ(*SuspendFlag, 0u);
}

TEST_F(Objects, ALaterFiringRestartsTheSuspension) {
  CONFIGBLOCK none = {};
  OpenObjects(&none);
  Advance(2000);
  OpenObjects(&none);
  Advance(2999);
  EXPECT_EQ(*SuspendFlag, 1u);
  Advance(1);
  EXPECT_EQ(*SuspendFlag, 0u);
}

TEST_F(Objects, HandlesThatNameNoObjectAreSkipped) {
  // No object exists behind these handles; every one is tried and the
  // action completes.
  CONFIGBLOCK objects = {};
  const BYTE handles[14] = {1, 0, 3, 0, 2, 0, 3, 0, 3, 0, 3, 0, 0xAA, 0xBB};  // three and a half
  ASSERT_TRUE(StoreBlock(&objects, handles, sizeof(handles)));
  EXPECT_TRUE(OpenObjects(&objects));
  EXPECT_EQ(*SuspendFlag, 1u);
  FreeBlock(&objects);
}

TEST_F(Objects, NothingIsReportedWhileSuspended) {
  AddProgram("Editor");
  SetList(&At(200).titles[0], {"Editor"});
  CONFIGBLOCK none = {};
  OpenObjects(&none);
  MoveTo(0, 767);
  Advance(1000);
  EXPECT_TRUE(Activated().empty());
  Advance(2000);  // suspension over; the pointer must reach the corner anew
  MoveTo(512, 384);
  MoveTo(0, 767);
  Advance(300);
  EXPECT_EQ(Activated().size(), 1u);
}

}  // namespace
}  // namespace engine_test
