// GoogleTest base for tests on a real Wayland compositor: one private
// headless sway per test suite (started by the first case that needs it),
// WAYLAND_DISPLAY naming it while the suite runs, and a virtual pointer
// and keyboard (input()) to play the user. Cases are skipped when sway is
// not installed; one that is installed but does not start is a failure.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "sway_server.h"
#include "sway_tree.h"
#include "virtual_input.h"

namespace wayland_test {

class WaylandTest : public ::testing::Test {
 protected:
  static void TearDownTestSuite();
  void SetUp() override;

  static SwayServer& sway();
  static VirtualInput& input();
  // The layout's size (the one output).
  static constexpr int32_t kScreenWidth = 1280, kScreenHeight = 800;
};

}  // namespace wayland_test
