// See wayland_fixture.h.
#include "wayland_fixture.h"

#include <stdlib.h>

namespace wayland_test {

namespace {
struct Suite {
  bool tried = false;
  std::optional<std::string> skip, error;
  std::unique_ptr<VirtualInput> input;
};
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
  s.input = VirtualInput::open(sway().wayland_display(), &error);
  if (!s.input) {
    s.error = error;
    return false;
  }
  setenv("WAYLAND_DISPLAY", sway().wayland_display().c_str(), 1);
  return true;
}

void WaylandTest::TearDownTestSuite() {
  Suite& s = suite();
  s.input.reset();
  sway().stop();
  unsetenv("WAYLAND_DISPLAY");
  s = Suite{};
}

void WaylandTest::SetUp() {
  start();
  if (suite().skip) GTEST_SKIP() << *suite().skip;
  ASSERT_FALSE(suite().error) << *suite().error;
}

}  // namespace wayland_test
