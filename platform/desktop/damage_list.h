// The rectangles of a surface painted since its pixels were last sent to
// the display server (X11 or Wayland). Painting a window paints its children over it, so most
// rectangles lie inside one already listed and are dropped; the list stays
// short by joining everything into one bounding rectangle when it grows
// past a few, which sends a little more than was painted but in one go.
#pragma once

#include <vector>

#include "desktop/desktop.h"

namespace os2::desktop {

class DamageList {
 public:
  static constexpr size_t kMostRects = 8;

  // Adds a rectangle (any coordinates, as long as all agree); an empty
  // one adds nothing.
  void add(const Rect& r);
  const std::vector<Rect>& rects() const { return m_rects; }
  bool empty() const { return m_rects.empty(); }
  void clear() { m_rects.clear(); }

 private:
  std::vector<Rect> m_rects;
};

}  // namespace os2::desktop
