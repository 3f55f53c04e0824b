/*
 * Allocates the pixels and bounds-checks single-pixel access, a check that row() leaves to its
 * caller.
 */
#include "gpi/pixel_buffer.h"

namespace os2::gpi {

PixelBuffer::PixelBuffer(int width, int height, Rgb fill) { resize(width, height, fill); }

void PixelBuffer::resize(int width, int height, Rgb fill) {
  // Negative sizes become zero, so the conversion to size_t below cannot wrap.
  m_width = std::max(width, 0);
  m_height = std::max(height, 0);
  m_pixels.assign(static_cast<size_t>(m_width) * m_height, fill);
}

Rgb PixelBuffer::pixel(int x, int y) const {
  if (!bounds().contains({x, y})) return 0;
  return row(y)[x];
}

void PixelBuffer::set_pixel(int x, int y, Rgb color) {
  if (bounds().contains({x, y})) row(y)[x] = color;
}

}  // namespace os2::gpi
