// The rasteriser: draws into a PixelBuffer through an origin and a clip
// rectangle. A presentation space holds one canvas whose origin is its
// window's lower left corner in the surface and whose clip is the part of
// the surface the window may paint (its visible area, narrowed to the
// update rectangle while painting). All coordinates passed to the drawing
// calls are relative to the origin, as window coordinates are.
#pragma once

#include "gpi/argb_image.h"
#include "gpi/pixel_buffer.h"

namespace os2::gpi {

class Canvas {
 public:
  // The whole buffer, origin at its lower left corner.
  explicit Canvas(PixelBuffer& target);
  // origin and clip in the buffer's coordinates; the clip is kept inside the buffer.
  Canvas(PixelBuffer& target, Point origin, Rect clip);

  PixelBuffer& target() const { return *m_target; }
  Point origin() const { return m_origin; }
  // The clip, relative to the origin.
  Rect clip() const { return m_clip.translated(-m_origin.x, -m_origin.y); }
  // Narrows the clip to a rectangle given relative to the origin.
  void intersect_clip(const Rect& rect);
  // The same target and origin with the clip narrowed further.
  Canvas clipped_to(const Rect& rect) const;

  void fill_rect(const Rect& rect, Rgb color);
  // Inverts every colour bit: doing it twice restores the pixels.
  void invert_rect(const Rect& rect);
  // A one-pixel line; both end points are drawn.
  void draw_line(Point from, Point to, Rgb color);
  // The one-pixel border just inside the rectangle.
  void draw_rect_outline(const Rect& rect, Rgb color);
  // A raised or sunken border of `width` pixels just inside the rectangle:
  // light on the left and top, dark on the right and bottom.
  void draw_bevel(const Rect& rect, Rgb light, Rgb dark, int width = 1);
  // PM's focus mark: a dotted border just inside the rectangle drawn by
  // inverting every other pixel, so drawing it again removes it.
  void draw_focus_rect(const Rect& rect);
  // Blends an image with its lower left corner at the point.
  void draw_image(Point at, const ArgbImage& image);
  // Copies a rectangle of another buffer, its lower left corner to the point.
  void copy_from(const PixelBuffer& source, const Rect& source_rect, Point at);
  // Blends a colour onto one pixel with coverage alpha (0-255); the pixel
  // is relative to the origin and dropped outside the clip.
  void blend_pixel(int x, int y, Rgb color, unsigned alpha);

 private:
  // A rectangle relative to the origin, in buffer coordinates and clipped.
  Rect to_target(const Rect& rect) const;
  template <typename F>
  void for_each_pixel(const Rect& rect, F&& apply);

  PixelBuffer* m_target;
  Point m_origin;
  Rect m_clip;  // in the buffer's coordinates
};

}  // namespace os2::gpi
