// Reading back what a test drew: the area that differs from the paper.
#pragma once

#include "gpi/pixel_buffer.h"

namespace os2::gpi::test {

inline constexpr Rgb kPaper = rgb(0xff, 0xff, 0xff);

// The smallest rectangle holding every pixel that is not paper; empty when
// nothing was drawn.
inline Rect inked_area(const PixelBuffer& buffer) {
  Rect area{buffer.width(), buffer.height(), 0, 0};
  for (int y = 0; y < buffer.height(); ++y)
    for (int x = 0; x < buffer.width(); ++x)
      if (buffer.pixel(x, y) != kPaper) area = {std::min(area.left, x), std::min(area.bottom, y),
                                                std::max(area.right, x + 1), std::max(area.top, y + 1)};
  return area.empty() ? Rect{} : area;
}

inline int count_ink(const PixelBuffer& buffer) {
  int n = 0;
  for (Rgb p : buffer.pixels()) n += p != kPaper;
  return n;
}

}  // namespace os2::gpi::test
