// See kwin_fixture.h.
#include "kwin_fixture.h"

#include <stdlib.h>

#include <memory>
#include <optional>
#include <string>

#include "suite_state.h"

namespace wayland_test {

namespace {
using Suite = SuiteState;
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
  s.connect(kwin.wayland_display());
}
}  // namespace

KwinServer& KwinTest::kwin() {
  static KwinServer k;
  return k;
}

VirtualInput& KwinTest::input() { return *suite().input; }

void KwinTest::TearDownTestSuite() {
  suite().end();
  kwin().stop();
  suite() = Suite{};
}

void KwinTest::SetUp() {
  start(kwin());
  if (suite().skip) GTEST_SKIP() << *suite().skip;
  ASSERT_FALSE(suite().error) << *suite().error;
}

}  // namespace wayland_test
