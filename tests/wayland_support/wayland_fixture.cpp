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

bool WaylandTest::start() {
  Suite& s = suite();
  if (s.tried) return sway().running() && s.input;
  s.tried = true;
  if (auto missing = missing_program()) {
    s.skip = *missing + " is not installed";
    return false;
  }
  std::string error;
  if (!sway().start(&error)) {
    s.error = error;
    return false;
  }
  return s.connect(sway().wayland_display());
}

void WaylandTest::TearDownTestSuite() {
  suite().end();
  sway().stop();
  suite() = Suite{};
}

void WaylandTest::SetUp() {
  start();
  if (suite().skip) GTEST_SKIP() << *suite().skip;
  ASSERT_FALSE(suite().error) << *suite().error;
}

}  // namespace wayland_test
