// The memory desktop's screen image: every top-level window composed
// bottom to top into one picture, and the PNG file a person or a test
// looks at. Other programs have no pixels here, so they show as boxes
// with their titles.
#include "desktop/memory_desktop.h"
#include "gpi/canvas.h"
#include "gpi/font_cache.h"
#include "gpi/png_writer.h"
#include "gpi/text_box.h"
#include "os2/win.h"

namespace os2::desktop {

namespace {

constexpr gpi::Rgb kBackground = gpi::rgb(0x40, 0x60, 0x80);
constexpr gpi::Rgb kForeignFace = gpi::rgb(0xe8, 0xe8, 0xe8);
constexpr gpi::Rgb kForeignEdge = gpi::rgb(0x30, 0x30, 0x30);

gpi::Rect to_gpi(const Rect& r) { return {r.x, r.y, r.x + r.cx, r.y + r.cy}; }

void draw_foreign(gpi::Canvas& screen, const ForeignProgram& p) {
  if (!p.visible || p.state == WindowState::kMinimized) return;
  gpi::Rect box = to_gpi(p.frame);
  screen.fill_rect(box, kForeignFace);
  screen.draw_rect_outline(box, kForeignEdge);
  if (auto font = gpi::open_font_by_name("8.Helv"))
    gpi::draw_text_box(&screen, *font, p.title, box.inset(4), kForeignEdge, kForeignFace, DT_TOP | DT_LEFT);
}

}  // namespace

gpi::PixelBuffer MemoryDesktop::screen_image() const {
  struct Layer {
    std::optional<ForeignProgram> foreign;
    Rect frame;
    std::shared_ptr<gpi::PixelBuffer> pixels;
  };
  std::vector<Layer> layers;
  Size size;
  {
    std::lock_guard lock(m_mutex);
    size = m_screen;
    for (WindowId id : m_stack) {
      const Window* w = find(id);
      if (!w) continue;
      if (w->foreign) {
        layers.push_back({w->program, {}, nullptr});
        continue;
      }
      const SurfaceInfo& info = w->surface.info;
      if (info.visible && info.state != WindowState::kMinimized && w->surface.pixels)
        layers.push_back({std::nullopt, info.frame, w->surface.pixels});
    }
  }
  gpi::PixelBuffer image(size.cx, size.cy, kBackground);
  gpi::Canvas screen(image);
  for (const Layer& layer : layers) {
    if (layer.foreign) {
      draw_foreign(screen, *layer.foreign);
      continue;
    }
    screen.copy_from(*layer.pixels, layer.pixels->bounds(), {layer.frame.x, layer.frame.y});
  }
  return image;
}

std::error_code MemoryDesktop::write_screen_image(const std::filesystem::path& file) const {
  return gpi::write_png(screen_image(), file);
}

}  // namespace os2::desktop
