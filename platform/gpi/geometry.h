// Points and rectangles in PM's coordinates: the origin is bottom left and
// y grows upwards. A rectangle includes its left and bottom edges and
// excludes its right and top edges, as RECTL does for WinFillRect.
#pragma once

#include <algorithm>

#include "os2/base.h"

namespace os2::gpi {

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
  int left = 0;
  int bottom = 0;
  int right = 0;
  int top = 0;

  int width() const { return right - left; }
  int height() const { return top - bottom; }
  bool empty() const { return right <= left || top <= bottom; }
  bool contains(Point p) const { return p.x >= left && p.x < right && p.y >= bottom && p.y < top; }
  Rect intersected(const Rect& o) const {
    return {std::max(left, o.left), std::max(bottom, o.bottom), std::min(right, o.right), std::min(top, o.top)};
  }
  Rect translated(int dx, int dy) const { return {left + dx, bottom + dy, right + dx, top + dy}; }
  Rect inset(int d) const { return {left + d, bottom + d, right - d, top - d}; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

inline Rect rect_from(const RECTL& r) {
  return {static_cast<int>(r.xLeft), static_cast<int>(r.yBottom), static_cast<int>(r.xRight),
          static_cast<int>(r.yTop)};
}
inline RECTL to_rectl(const Rect& r) { return {r.left, r.bottom, r.right, r.top}; }

}  // namespace os2::gpi
