// Where the pointer sensors go: the eight places (corners and edge
// midpoints) of every output and of the whole screen, as the rectangles
// the corner hook's geometry gives them for any margin up to a bound:
// corners are squares of bound + 1 pixels, edge midpoints one pixel thick
// and 2 * bound + 1 long, centred as the hook centres them. An output's
// place on an edge it shares with a neighbour is left out (the pointer
// passes on there, and the hook finds no place); the screen's places are
// clipped to the outputs that hold them. Layout coordinates (top-left
// origin), pure geometry.
#pragma once

#include <cstdint>
#include <vector>

#include "desktop/desktop.h"

namespace os2::desktop::wayland {

// The largest corner margin the sensors serve; a larger one set by the
// user works as this one.
constexpr int32_t kSensorMarginBound = 10;

struct SensorPlace {
  size_t output = 0;   // index into the outputs given
  Rect area;           // in the layout
  int32_t off_x = 0;   // a point just outside the place, toward the
  int32_t off_y = 0;   // screen's inside: where leaving reports the pointer
  bool operator==(const SensorPlace&) const = default;
};

std::vector<SensorPlace> sensor_places(const std::vector<Rect>& outputs, int32_t bound = kSensorMarginBound);

}  // namespace os2::desktop::wayland
