// GoogleTest base for tests on a private compositor of one kind (Server:
// SwayServer, KwinServer): one per test suite, started by the first case
// that needs it, WAYLAND_DISPLAY naming it while the suite runs, and the
// virtual input devices on its seat (input()) to play the user. Cases are
// skipped with the reason when the compositor is not installed
// (Server::missing()); one that is installed but does not start is a
// failure.
#pragma once

#include <gtest/gtest.h>

#include "suite_state.h"
#include "virtual_input.h"

namespace wayland_test {

template <typename Server>
class CompositorTest : public ::testing::Test {
 protected:
  static Server& server() {
    static Server s;
    return s;
  }
  static VirtualInput& input() { return *state().input; }

  static void TearDownTestSuite() {
    state().end();
    server().stop();
    state() = SuiteState{};
  }
  void SetUp() override {
    state().start_once(server(), [] { return Server::missing(); });
    if (state().skip) GTEST_SKIP() << *state().skip;
    ASSERT_FALSE(state().error) << *state().error;
  }

 private:
  static SuiteState& state() {
    static SuiteState s;
    return s;
  }
};

}  // namespace wayland_test
