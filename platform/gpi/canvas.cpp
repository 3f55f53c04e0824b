/*
 * Draws lines, rectangles, borders and images by turning origin-relative coordinates into buffer
 * pixels cut to the clip. Filling, inverting and copying clip a whole rectangle once through
 * to_target and then write rows directly; sloping lines and images go through blend_pixel, which
 * tests the clip for each pixel. The clip starts within the buffer and can only shrink, which
 * keeps the row accesses in bounds. y grows upwards; right and top edges are exclusive.
 */
#include "gpi/canvas.h"

#include <cstdlib>

namespace os2::gpi {

Canvas::Canvas(PixelBuffer& target) : Canvas(target, {0, 0}, target.bounds()) {}

Canvas::Canvas(PixelBuffer& target, Point origin, Rect clip)
    : m_target(&target), m_origin(origin), m_clip(clip.intersected(target.bounds())) {}

void Canvas::intersect_clip(const Rect& rect) { m_clip = to_target(rect); }

Canvas Canvas::clipped_to(const Rect& rect) const {
  Canvas narrowed = *this;
  narrowed.intersect_clip(rect);
  return narrowed;
}

Rect Canvas::to_target(const Rect& rect) const {
  return rect.translated(m_origin.x, m_origin.y).intersected(m_clip);
}

template <typename F>
void Canvas::for_each_pixel(const Rect& rect, F&& apply) {
  Rect area = to_target(rect);
  if (area.empty()) return;
  for (int y = area.bottom; y < area.top; ++y) {
    Rgb* row = m_target->row(y);
    for (int x = area.left; x < area.right; ++x) apply(row[x]);
  }
}

void Canvas::fill_rect(const Rect& rect, Rgb color) {
  for_each_pixel(rect, [color](Rgb& pixel) { pixel = color; });
}

void Canvas::invert_rect(const Rect& rect) {
  for_each_pixel(rect, [](Rgb& pixel) { pixel ^= 0xffffff; });
}

void Canvas::draw_line(Point from, Point to, Rgb color) {
  if (from.x == to.x || from.y == to.y) {
    // The + 1 makes the exclusive edges take in both end points, so a line of no length fills one
    // pixel.
    fill_rect({std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x) + 1,
               std::max(from.y, to.y) + 1},
              color);
    return;
  }
  // Bresenham, each pixel clipped on its own: lines here are short.
  const int dx = std::abs(to.x - from.x), sx = from.x < to.x ? 1 : -1;
  const int dy = -std::abs(to.y - from.y), sy = from.y < to.y ? 1 : -1;
  int error = dx + dy;
  for (Point p = from;;) {
    blend_pixel(p.x, p.y, color, 255);
    if (p == to) break;
    // Both tests use this one value, so a pass may step in x and y together. From (0,0) to (3,1),
    // dx is 3, dy is -1 and error starts at 2, which gives (0,0), (1,0), (2,1) and (3,1).
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      p.x += sx;
    }
    if (twice <= dx) {
      error += dx;
      p.y += sy;
    }
  }
}

void Canvas::draw_rect_outline(const Rect& rect, Rgb color) { draw_bevel(rect, color, color, 1); }

void Canvas::draw_bevel(const Rect& rect, Rgb light, Rgb dark, int width) {
  for (int i = 0; i < width; ++i) {
    Rect r = rect.inset(i);
    if (r.empty()) return;
    fill_rect({r.left, r.top - 1, r.right, r.top}, light);          // top
    fill_rect({r.left, r.bottom, r.left + 1, r.top - 1}, light);    // left
    fill_rect({r.left + 1, r.bottom, r.right, r.bottom + 1}, dark);  // bottom
    fill_rect({r.right - 1, r.bottom + 1, r.right, r.top - 1}, dark);  // right
  }
}

void Canvas::draw_focus_rect(const Rect& rect) {
  if (rect.empty()) return;
  // Every other pixel along the border, counted from the lower left corner
  // in one walk round, so the corners are not inverted twice.
  auto dot = [this](int x, int y) {
    Rect p = to_target({x, y, x + 1, y + 1});
    if (!p.empty()) m_target->row(p.bottom)[p.left] ^= 0xffffff;
  };
  // step also counts clipped pixels, so the pattern is the same whatever part is visible. A 4 by 3
  // rectangle has 4 + 2 + 3 + 1 = 10 border pixels, and steps 0, 2, 4, 6 and 8 are inverted.
  int step = 0;
  for (int x = rect.left; x < rect.right; ++x, ++step)
    if (step % 2 == 0) dot(x, rect.bottom);
  for (int y = rect.bottom + 1; y < rect.top; ++y, ++step)
    if (step % 2 == 0) dot(rect.right - 1, y);
  // With a single row the top edge is the bottom edge again, and the height test keeps it from
  // being inverted back. The width test below does the same for a single column.
  for (int x = rect.right - 2; x >= rect.left && rect.height() > 1; --x, ++step)
    if (step % 2 == 0) dot(x, rect.top - 1);
  for (int y = rect.top - 2; y > rect.bottom && rect.width() > 1; --y, ++step)
    if (step % 2 == 0) dot(rect.left, y);
}

void Canvas::draw_image(Point at, const ArgbImage& image) {
  if (!image.valid()) return;
  for (int row = 0; row < image.height; ++row) {
    // Image rows run top first while y grows upwards: for a height of 16, row 0 lands on at.y +
    // 15.
    const int y = at.y + image.height - 1 - row;
    for (int col = 0; col < image.width; ++col) {
      const uint32_t argb = image.pixels[static_cast<size_t>(row) * image.width + col];
      blend_pixel(at.x + col, y, argb & 0xffffff, argb >> 24);
    }
  }
}

void Canvas::copy_from(const PixelBuffer& source, const Rect& source_rect, Point at) {
  const Rect from = source_rect.intersected(source.bounds());
  // The shift comes from the rectangle as asked for, before it is cut to the source, so cropping
  // does not move the rest: with source_rect.left -2 and at.x 10, dx is 12 and source column 0
  // lands at x 12.
  const int dx = at.x - source_rect.left, dy = at.y - source_rect.bottom;
  const Rect area = to_target(from.translated(dx, dy));
  for (int y = area.bottom; y < area.top; ++y) {
    const Rgb* in = source.row(y - m_origin.y - dy);
    Rgb* out = m_target->row(y);
    for (int x = area.left; x < area.right; ++x) out[x] = in[x - m_origin.x - dx];
  }
}

void Canvas::blend_pixel(int x, int y, Rgb color, unsigned alpha) {
  const int tx = x + m_origin.x, ty = y + m_origin.y;
  if (alpha == 0 || !m_clip.contains({tx, ty})) return;
  Rgb& pixel = m_target->row(ty)[tx];
  pixel = blend(pixel, color, alpha);
}

}  // namespace os2::gpi
