// QUENVALE started where no QUENVALE.HLP can be found: help is disabled,
// the first status message of the run says so with the number 1, and help
// requests change nothing.
#include <stdlib.h>

#include "frame_fixture.h"

namespace frame_test {
namespace {

class FrameWithoutHelp : public FrameTest {
 protected:
  void SetUp() override {
    // The library is looked up beside the program and along HELP.
    ::unsetenv("HELP");
    FrameTest::SetUp();
  }
};

TEST_F(FrameWithoutHelp, TheFirstMessageSaysHelpIsDisabledAndTheNextIsNumberTwo) {
  StartActive();
  EXPECT_FALSE(HelpEnabled);
  EXPECT_STREQ(StatusText, "1. Cannot find QUENVALE.HLP, help disabled.");
  EXPECT_EQ(MessageCounter, 2);
  StatusMessage("%d. Next%s", "");
  EXPECT_STREQ(StatusText, "2. Next");
}

TEST_F(FrameWithoutHelp, HelpRequestsShowNothing) {
  StartActive();
  Alt('p');
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(Page(PAGE_OPTIONS), ID_DELAY));
  Click(Child(ID_HELP));
  WinSetFocus(HWND_DESKTOP, Child(ID_SAVE));
  Click(Child(ID_HELP));
  EXPECT_FALSE(Shown());
  EXPECT_TRUE(WinIsWindow(Hab, FrameWindow)) << "the program runs on";
}

}  // namespace
}  // namespace frame_test
