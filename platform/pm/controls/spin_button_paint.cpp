// The spin button's face: a sunken border, the entry part on the field
// background with its text justified by the SPBS_JUST* style, and the two
// arrow buttons stacked at the right, the held one drawn pressed.
#include <algorithm>

#include "pm/controls/control_support.h"
#include "pm/controls/edit_view.h"
#include "pm/controls/spin_button.h"
#include "pm/paint_raster.h"

namespace os2::pm::controls {

namespace {

constexpr int kBorder = 1;

ULONG style_of(HWND hwnd) { return WinQueryWindowULong(hwnd, QWL_STYLE); }

Align align_of(ULONG style) {
  if ((style & SPBS_JUSTCENTER) == SPBS_JUSTCENTER) return Align::kCenter;
  return (style & SPBS_JUSTRIGHT) ? Align::kRight : Align::kLeft;
}

// A solid triangle pointing up or down, centred in the box.
void paint_triangle(gpi::Canvas& c, const gpi::Rect& box, Arrow arrow, gpi::Rgb color) {
  int half = std::max(1, std::min(box.width() / 3, box.height() / 2 - 1));
  int cx = box.left + box.width() / 2, cy = box.bottom + (box.height() - half) / 2;
  for (int row = 0; row < half; ++row) {
    int reach = arrow == Arrow::kUp ? half - 1 - row : row;  // half-width of this row
    c.draw_line({cx - reach, cy + row}, {cx + reach, cy + row}, color);
  }
}

void paint_arrow(gpi::Canvas& c, HWND hwnd, const gpi::Rect& box, Arrow arrow, bool pressed) {
  c.fill_rect(box, raster_color(SYSCLR_BUTTONMIDDLE));
  if (pressed) c.draw_bevel(box, raster_color(CLR_DARKGRAY), raster_color(CLR_WHITE), 1);
  else c.draw_bevel(box, raster_color(CLR_WHITE), raster_color(CLR_DARKGRAY), 1);
  gpi::Rgb color = raster_color(WinIsWindowEnabled(hwnd) ? CLR_BLACK : CLR_DARKGRAY);
  paint_triangle(c, pressed ? box.translated(1, -1) : box, arrow, color);
}

}  // namespace

SpinLayout spin_layout(HWND hwnd) {
  RECTL r{};
  WinQueryWindowRect(hwnd, &r);
  SpinLayout layout;
  layout.frame = gpi::rect_from(r);
  layout.border = !(style_of(hwnd) & SPBS_NOBORDER);
  layout.align = align_of(style_of(hwnd));
  gpi::Rect inside = layout.border ? layout.frame.inset(kBorder) : layout.frame;
  int arrows = std::clamp(inside.height() * 2 / 3, 10, 18);
  int middle = inside.bottom + inside.height() / 2;
  layout.up = {inside.right - arrows, middle, inside.right, inside.top};
  layout.down = {inside.right - arrows, inside.bottom, inside.right, middle};
  // One pixel each side keeps the cursor inside; right-justified digits end just before the arrows.
  layout.entry = {inside.left + 2, inside.bottom, inside.right - arrows - 2, inside.top};
  return layout;
}

Arrow arrow_at(const SpinLayout& layout, int x, int y) {
  if (layout.up.contains({x, y})) return Arrow::kUp;
  if (layout.down.contains({x, y})) return Arrow::kDown;
  return Arrow::kNone;
}

void paint_spin_button(HWND hwnd, const SpinButtonState& s) {
  PaintScope scope(hwnd);
  if (!scope.canvas()) return;
  gpi::Canvas& c = *scope.canvas();
  SpinLayout layout = spin_layout(hwnd);
  EditView::Look look = edit_look(hwnd);
  c.fill_rect(layout.frame, look.background);
  if (layout.border) c.draw_bevel(layout.frame, raster_color(CLR_DARKGRAY), raster_color(CLR_WHITE), kBorder);
  if (auto font = window_font(hwnd)) {
    EditView view(*font, s.line, s.first, layout.entry, layout.align, Masked::kNo);
    view.paint(c, look);
  }
  paint_arrow(c, hwnd, layout.up, Arrow::kUp, s.pressed == Arrow::kUp);
  paint_arrow(c, hwnd, layout.down, Arrow::kDown, s.pressed == Arrow::kDown);
}

}  // namespace os2::pm::controls
