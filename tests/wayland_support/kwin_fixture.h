// GoogleTest base for tests on KWin: one private virtual KWin per test
// suite (started by the first case that needs it), WAYLAND_DISPLAY naming
// it while the suite runs, and fake input (input()) to play the user.
// Cases are skipped, with the reason, when KWin is not installed; one that
// is installed but does not start is a failure.
#pragma once

#include <gtest/gtest.h>

#include "kwin_server.h"
#include "virtual_input.h"

namespace wayland_test {

class KwinTest : public ::testing::Test {
 protected:
  static void TearDownTestSuite();
  void SetUp() override;

  static KwinServer& kwin();
  static VirtualInput& input();
  static constexpr int32_t kScreenWidth = KwinServer::kWidth, kScreenHeight = KwinServer::kHeight;
};

}  // namespace wayland_test
