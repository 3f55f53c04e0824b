// See sensor_places.h.
#include "desktop/wayland/sensor_places.h"

#include <algorithm>
#include <array>

namespace os2::desktop::wayland {

namespace {

// Computes the sensor rectangles by plain arithmetic, with no state kept between calls.
// sensor_places first takes the places of each output, leaving out those where the layout goes on
// beyond the edge, then the places of the whole screen, cut to each output. Both rounds end in
// add, which drops empty areas and repeats, so a single output at the origin gets its eight places
// once.
struct Place {
  Rect area;
  int32_t off_x, off_y;
  // The pixel beyond the place's own point on each edge it lies on; the
  // second is unused (equal to the first) for a midpoint.
  std::array<int32_t, 4> beyond;
};

// The eight places of `a` for margins up to `bound`.
std::array<Place, 8> places_of(const Rect& a, int32_t bound) {
  int32_t n = bound + 1, len = 2 * bound + 1;
  // right and bottom are the last pixels inside, not one past them.
  int32_t left = a.x, top = a.y, right = a.x + a.cx - 1, bottom = a.y + a.cy - 1;
  // For a height of 1080 at y 0 the middle row is 1080 - 1 - 540 = 539; counting from the top
  // would give 540.
  int32_t mid_x = a.x + a.cx / 2, mid_y = a.y + a.cy - 1 - a.cy / 2;  // as the hook counts, from the bottom
  return {{
      {{left, top, n, n}, left + n, top + n, {left - 1, top, left, top - 1}},
      {{right - n + 1, top, n, n}, right - n, top + n, {right + 1, top, right, top - 1}},
      {{left, bottom - n + 1, n, n}, left + n, bottom - n, {left - 1, bottom, left, bottom + 1}},
      {{right - n + 1, bottom - n + 1, n, n}, right - n, bottom - n, {right + 1, bottom, right, bottom + 1}},
      {{mid_x - bound, top, len, 1}, mid_x, top + 1, {mid_x, top - 1, mid_x, top - 1}},
      {{mid_x - bound, bottom, len, 1}, mid_x, bottom - 1, {mid_x, bottom + 1, mid_x, bottom + 1}},
      {{left, mid_y - bound, 1, len}, left + 1, mid_y, {left - 1, mid_y, left - 1, mid_y}},
      {{right, mid_y - bound, 1, len}, right - 1, mid_y, {right + 1, mid_y, right + 1, mid_y}},
  }};
}

Rect intersect(const Rect& a, const Rect& b) {
  int32_t x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  int32_t x1 = std::min(a.x + a.cx, b.x + b.cx), y1 = std::min(a.y + a.cy, b.y + b.cy);
  // Rectangles that merely touch count as disjoint; the empty result is what add filters out.
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

bool on_an_output(const std::vector<Rect>& outputs, int32_t x, int32_t y) {
  return std::any_of(outputs.begin(), outputs.end(), [&](const Rect& r) { return r.contains(x, y); });
}

void add(std::vector<SensorPlace>& out, const SensorPlace& s) {
  if (s.area.cx > 0 && std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
}

}  // namespace

std::vector<SensorPlace> sensor_places(const std::vector<Rect>& outputs, int32_t bound) {
  std::vector<SensorPlace> out;
  for (size_t i = 0; i < outputs.size(); i++)
    for (const Place& p : places_of(outputs[i], bound)) {
      const auto& b = p.beyond;
      // With two outputs 1920 wide side by side, the left one's top right corner looks at x 1920,
      // finds the other output and is skipped.
      if (on_an_output(outputs, b[0], b[1]) || on_an_output(outputs, b[2], b[3])) continue;
      add(out, {i, intersect(p.area, outputs[i]), p.off_x, p.off_y});
    }
  Rect screen;
  for (const Rect& r : outputs) {
    screen.cx = std::max(screen.cx, r.x + r.cx);
    screen.cy = std::max(screen.cy, r.y + r.cy);
  }
  // A place may be split: on two such outputs the top strip covers x 1910 to 1930, giving 10
  // pixels to the first and 11 to the second, both with the same off point.
  for (const Place& p : places_of(screen, bound))
    for (size_t i = 0; i < outputs.size(); i++) add(out, {i, intersect(p.area, outputs[i]), p.off_x, p.off_y});
  return out;
}

}  // namespace os2::desktop::wayland
