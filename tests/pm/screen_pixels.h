// Reading back what windows drew on the memory desktop's screen: a
// window's rectangle in screen coordinates, and how many pixels of one
// colour lie in a rectangle.
#pragma once

#include <os2.h>

#include "gpi/pixel_buffer.h"

namespace pmtest {

inline RECTL screen_rect(HWND hwnd) {
  RECTL r;
  WinQueryWindowRect(hwnd, &r);
  WinMapWindowPoints(hwnd, HWND_DESKTOP, reinterpret_cast<PPOINTL>(&r), 2);
  return r;
}

inline int count_pixels(const os2::gpi::PixelBuffer& image, const RECTL& r, os2::gpi::Rgb color) {
  int n = 0;
  for (LONG y = r.yBottom; y < r.yTop; ++y)
    for (LONG x = r.xLeft; x < r.xRight; ++x) n += image.pixel(x, y) == color;
  return n;
}

}  // namespace pmtest
