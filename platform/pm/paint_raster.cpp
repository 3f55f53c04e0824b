// See paint_raster.h. A window draws into the pixels of its top-level
// surface, clipped to its own rectangle and to every ancestor's, so a
// control never paints outside its dialog.
#include "pm/paint_raster.h"

#include <algorithm>

#include "gpi/canvas.h"
#include "gpi/font_cache.h"
#include "gpi/text_box.h"
#include "pm/window_manager.h"

namespace os2::pm {

namespace {

class RasterCanvas final : public Canvas {
 public:
  RasterCanvas(std::shared_ptr<gpi::PixelBuffer> pixels, gpi::Point origin, gpi::Rect clip)
      : m_pixels(std::move(pixels)), m_canvas(*m_pixels, origin, clip) {}

  void fill_rect(const RECTL& rect, LONG color) override { m_canvas.fill_rect(gpi::rect_from(rect), raster_color(color)); }
  void draw_text(LONG x, LONG y, std::string_view text, LONG fore, LONG back) override {
    RECTL box{x, y, m_canvas.clip().right, m_canvas.clip().top};
    draw_text_raster(m_canvas, 0, text, box, fore, back, DT_LEFT | DT_BOTTOM);
  }
  gpi::Canvas* raster() override { return &m_canvas; }

 private:
  std::shared_ptr<gpi::PixelBuffer> m_pixels;  // kept alive while the space is open
  gpi::Canvas m_canvas;
};

// The part of `clip` (window coordinates) inside the window and all its
// ancestors up to the top level.
gpi::Rect visible_clip(HWND hwnd, const RECTL& clip) {
  std::lock_guard guard(wm().lock());
  gpi::Rect visible = gpi::rect_from(clip);
  LONG dx = 0, dy = 0;  // from the window to the current ancestor
  for (WindowPtr w = wm().find_ours(hwnd); w; w = wm().find_ours(w->parent)) {
    visible = visible.intersected(gpi::Rect{-dx, -dy, w->cx - dx, w->cy - dy});
    if (w->top_level()) break;
    dx += w->x;
    dy += w->y;
  }
  return visible;
}

std::unique_ptr<Canvas> make_raster_canvas(const CanvasTarget& target) {
  if (!target.surface) return nullptr;
  auto pixels = desktop::desktop().surface_pixels(target.surface);
  if (!pixels) return nullptr;
  gpi::Point origin{target.origin.x, target.origin.y};
  gpi::Rect clip = visible_clip(target.hwnd, target.clip).translated(origin.x, origin.y);
  return std::make_unique<RasterCanvas>(std::move(pixels), origin, clip);
}

// Every presentation space draws into pixels from the moment the library loads.
const bool g_raster_installed = (set_canvas_factory(make_raster_canvas), true);

}  // namespace

gpi::Rgb raster_color(LONG color) {
  if (auto rgb = gpi::color_from_index(color)) return *rgb;
  return static_cast<gpi::Rgb>(color) & 0xffffffu;
}

LONG draw_text_raster(gpi::Canvas& canvas, HWND hwnd, std::string_view text, RECTL& rect, LONG fore, LONG back,
                      ULONG flags) {
  auto font = gpi::open_font_by_name(font_name_of_window(hwnd));
  if (!font) return 0;
  auto result = gpi::draw_text_box(&canvas, *font, text, gpi::rect_from(rect), raster_color(fore), raster_color(back),
                                   flags);
  if (flags & DT_QUERYEXTENT) rect = gpi::to_rectl(result.extent);
  return result.consumed;
}

}  // namespace os2::pm
