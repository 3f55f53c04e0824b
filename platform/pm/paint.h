// Presentation spaces of windows (WinGetPS, WinBeginPaint) and the
// invalid regions that make WM_PAINT. A presentation space draws through a
// Canvas; until the raster canvas plugs in through set_canvas_factory, the
// default canvas draws nothing and the desktop only hears which rectangles
// of a surface were painted.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "desktop/desktop.h"
#include "os2/win.h"

namespace os2::gpi {
class Canvas;
}

namespace os2::pm {

// Where a presentation space draws. Coordinates are the window's own
// (origin bottom-left of the window); the canvas knows the window's place
// in its surface and clips to `clip`.
class Canvas {
 public:
  virtual ~Canvas() = default;
  virtual void fill_rect(const RECTL& rect, LONG color) = 0;
  // Draws one line of text with its lower-left corner at (x, y).
  virtual void draw_text(LONG x, LONG y, std::string_view text, LONG fore, LONG back) = 0;
  // The pixel canvas behind this one (origin and clip set for the window),
  // or null when the space draws nowhere. Controls paint through it.
  virtual gpi::Canvas* raster() { return nullptr; }
};

// What a canvas factory is told about the window it draws for.
struct CanvasTarget {
  HWND hwnd = 0;
  desktop::WindowId surface = 0;  // the top-level surface, 0 for none (object windows)
  POINTL origin{};                // the window's lower-left corner in surface coordinates
  RECTL clip{};                   // window coordinates
};
using CanvasFactory = std::function<std::unique_ptr<Canvas>(const CanvasTarget&)>;
// Replaces the canvas every new presentation space gets (null: the default).
void set_canvas_factory(CanvasFactory factory);

struct PresentationSpace {
  HPS hps = 0;
  CanvasTarget target;
  bool from_begin_paint = false;
  std::unique_ptr<Canvas> canvas;
  RECTL painted{};  // union of what was drawn, window coordinates
  bool drew = false;
};

// The presentation space behind a handle, or null.
std::shared_ptr<PresentationSpace> find_presentation_space(HPS hps);

// Invalid regions: a union rectangle per window.
void invalidate_window(HWND hwnd, const RECTL* rect, bool include_children);
void validate_window(HWND hwnd, const RECTL* rect = nullptr);

// Average character width and character height, in pixels, of the font a
// window uses (its PP_FONTNAMESIZE, inherited; "8.Helv" when none).
struct FontBox {
  LONG ave_char_width = 0;
  LONG char_height = 0;
};
FontBox font_box_of_window(HWND hwnd);
FontBox font_box_of_name(std::string_view font_name_size);
// The window's font name and size ("8.Helv" when none is set or inherited).
std::string font_name_of_window(HWND hwnd);

}  // namespace os2::pm
