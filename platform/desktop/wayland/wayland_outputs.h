// The compositor's outputs (monitors): each wl_output with its place and
// size in the compositor's layout from xdg-output when offered (else its
// mode divided by its scale, side by side), and its integer scale. The
// screen PM sees is the rectangle holding them all, kept current as
// outputs come, go and change. Called under the connection's lock.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "desktop/desktop.h"

struct zxdg_output_manager_v1;
struct zxdg_output_v1;

namespace os2::desktop::wayland {

class Outputs {
 public:
  Outputs() = default;
  ~Outputs();
  Outputs(const Outputs&) = delete;
  Outputs& operator=(const Outputs&) = delete;

  // A wl_output global came (bound here) or went.
  void add(wl_registry* registry, uint32_t name, uint32_t version);
  void remove(uint32_t name);
  // xdg-output was offered: every output, present and future, asks it for
  // its logical place.
  void use_xdg_output(zxdg_output_manager_v1* manager);

  // The rectangle holding every output (top-left origin), 0x0 before the
  // first one is known.
  Size screen() const;
  // Each output's place in the layout (top-left origin), in the order the
  // compositor announced them.
  std::vector<Rect> places() const;
  // The same with each place's wl_output.
  std::vector<std::pair<wl_output*, Rect>> placed() const;
  // Called once an output came, went, or its place or size changed (for
  // the pointer sensors); one listener, none when empty.
  void on_change(std::function<void()> changed) { m_changed = std::move(changed); }
  void changed() const {
    if (m_changed) m_changed();
  }
  // The largest scale among the outputs in `on` (wl_outputs a surface
  // entered); 1 when it entered none.
  int32_t scale_of(const std::vector<wl_output*>& on) const;

  struct Output {
    Outputs* owner = nullptr;
    uint32_t name = 0;
    wl_output* output = nullptr;
    zxdg_output_v1* xdg = nullptr;
    int32_t mode_cx = 0, mode_cy = 0;    // the current mode, in pixels
    int32_t scale = 1;
    bool logical_known = false;          // xdg-output gave the place below
    int32_t x = 0, y = 0, cx = 0, cy = 0;  // logical place in the layout
  };

 private:
  void listen_xdg(Output& o);

  std::vector<std::unique_ptr<Output>> m_outputs;
  zxdg_output_manager_v1* m_manager = nullptr;
  std::function<void()> m_changed;
};

}  // namespace os2::desktop::wayland
