// GoogleTest base for tests on a private headless sway (compositor_test.h):
// sway(), input(), and the layout's size.
#pragma once

#include <cstdint>

#include "compositor_test.h"
#include "sway_server.h"
#include "sway_tree.h"

namespace wayland_test {

class WaylandTest : public CompositorTest<SwayServer> {
 protected:
  static SwayServer& sway() { return server(); }
  // The layout's size (the one output).
  static constexpr int32_t kScreenWidth = 1280, kScreenHeight = 800;
};

}  // namespace wayland_test
