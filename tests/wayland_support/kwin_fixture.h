// GoogleTest base for tests on a private virtual KWin (compositor_test.h):
// kwin(), input() (KWin's fake input), and the screen's size.
#pragma once

#include <cstdint>

#include "compositor_test.h"
#include "kwin_server.h"

namespace wayland_test {

class KwinTest : public CompositorTest<KwinServer> {
 protected:
  static KwinServer& kwin() { return server(); }
  static constexpr int32_t kScreenWidth = KwinServer::kWidth, kScreenHeight = KwinServer::kHeight;
};

}  // namespace wayland_test
