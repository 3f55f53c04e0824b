// See wayland_fixture.h.
#include "wayland_fixture.h"

#include <stdlib.h>

#include "suite_state.h"

namespace wayland_test {

namespace {
using Suite = SuiteState;
Suite& suite() {
  static Suite s;
  return s;
}
}  // namespace

SwayServer& WaylandTest::sway() {
  static SwayServer s;
  return s;
}

VirtualInput& WaylandTest::input() { return *suite().input; }

void WaylandTest::TearDownTestSuite() {
  suite().end();
  sway().stop();
  // The state is static and outlives the suite, so it is replaced here; otherwise a recorded skip
  // or error would carry over to the next suite.
  suite() = Suite{};
}

void WaylandTest::SetUp() {
  suite().start_once(sway(), []() -> std::optional<std::string> {
    if (auto missing = missing_program()) return *missing + " is not installed";
    return std::nullopt;
  });
  // Checked before the error: GTEST_SKIP returns, so a missing program skips the test.
  if (suite().skip) GTEST_SKIP() << *suite().skip;
  ASSERT_FALSE(suite().error) << *suite().error;
}

}  // namespace wayland_test
