// A panel of another client along the top edge of the first output, as a
// bar program would put there: a layer-shell surface on the top layer
// (below the overlay, where the pointer sensors are), a few pixels high
// and the output's full width, counting the button presses it receives.
// Its own connection; events are read when presses() asks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace wayland_sensors_test {

class EdgePanel {
 public:
  struct State;
  // Nothing, with *error set, when the compositor offers no layer shell
  // or the panel is never configured.
  static std::unique_ptr<EdgePanel> open(const std::string& display, std::string* error);
  ~EdgePanel();
  EdgePanel(const EdgePanel&) = delete;
  EdgePanel& operator=(const EdgePanel&) = delete;

  static constexpr int32_t kHeight = 3;
  // Presses received so far (after a round trip to the compositor).
  int presses();

 private:
  explicit EdgePanel(std::unique_ptr<State> state);
  std::unique_ptr<State> m_s;
};

}  // namespace wayland_sensors_test
