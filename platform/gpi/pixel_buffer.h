// A 24-bit RGB image that windows paint into: a surface of the Desktop, or
// the screen image the memory desktop composes. Addressed in PM's
// coordinates (row 0 is the bottom row); stored top row first, as screens
// and image files are.
#pragma once

#include <vector>

#include "gpi/color.h"
#include "gpi/geometry.h"

namespace os2::gpi {

class PixelBuffer {
 public:
  PixelBuffer() = default;
  PixelBuffer(int width, int height, Rgb fill = 0);

  int width() const { return m_width; }
  int height() const { return m_height; }
  Rect bounds() const { return {0, 0, m_width, m_height}; }

  // The pixel at (x, y); black outside the buffer.
  Rgb pixel(int x, int y) const;
  void set_pixel(int x, int y, Rgb color);

  // Row y in PM's numbering (0 = bottom); y must lie inside the buffer.
  Rgb* row(int y) { return m_pixels.data() + static_cast<size_t>(m_height - 1 - y) * m_width; }
  const Rgb* row(int y) const { return m_pixels.data() + static_cast<size_t>(m_height - 1 - y) * m_width; }

  // All pixels, top row first.
  const std::vector<Rgb>& pixels() const { return m_pixels; }

  // Changes the size; the content is lost and filled anew.
  void resize(int width, int height, Rgb fill = 0);

 private:
  int m_width = 0;
  int m_height = 0;
  std::vector<Rgb> m_pixels;
};

}  // namespace os2::gpi
