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
// Shares one suite state and one KWin between the cases: the first SetUp() fills them and
// TearDownTestSuite() resets both.
Suite& suite() {
  static Suite s;
  return s;
}

}  // namespace

KwinServer& KwinTest::kwin() {
  static KwinServer k;
  return k;
}

VirtualInput& KwinTest::input() { return *suite().input; }

void KwinTest::TearDownTestSuite() {
  // The input devices are KWin's clients, so they go first; the fresh state clears `tried` for a
  // later start.
  suite().end();
  kwin().stop();
  suite() = Suite{};
}

void KwinTest::SetUp() {
  suite().start_once(kwin(), [] { return KwinServer::missing(); });
  if (suite().skip) GTEST_SKIP() << *suite().skip;
  ASSERT_FALSE(suite().error) << *suite().error;
}

}  // namespace wayland_test
