// See kwin_fixture.h.
#include "kwin_fixture.h"

#include <stdlib.h>

#include <memory>
#include <optional>
#include <string>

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

void start(KwinServer& kwin) {
  Suite& s = suite();
  if (s.tried) return;
  s.tried = true;
  if ((s.skip = KwinServer::missing())) return;
  std::string error;
  if (!kwin.start(&error)) {
    s.error = error;
    return;
  }
  s.input = VirtualInput::open(kwin.wayland_display(), &error);
  if (!s.input) {
    s.error = error;
    return;
  }
  setenv("WAYLAND_DISPLAY", kwin.wayland_display().c_str(), 1);
}
}  // namespace

KwinServer& KwinTest::kwin() {
  static KwinServer k;
  return k;
}

VirtualInput& KwinTest::input() { return *suite().input; }

void KwinTest::TearDownTestSuite() {
  suite().input.reset();
  kwin().stop();
  unsetenv("WAYLAND_DISPLAY");
  suite() = Suite{};
}

void KwinTest::SetUp() {
  start(kwin());
  if (suite().skip) GTEST_SKIP() << *suite().skip;
  ASSERT_FALSE(suite().error) << *suite().error;
}

}  // namespace wayland_test
