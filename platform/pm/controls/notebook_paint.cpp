// Painting the notebook: the back pages, the binding, the top page with
// its status line, and the major tabs with the top page's tab joined to
// the page. The page window paints itself; the notebook leaves its
// rectangle alone so that the two never fight over those pixels.
#include <algorithm>
#include <cmath>

#include "pm/controls/notebook_state.h"
#include "pm/paint_raster.h"

namespace os2::pm::controls {

namespace {

constexpr int kRingSpacing = 10;
constexpr int kCornerRadius = 3;

gpi::Rgb color(LONG index) { return raster_color(index); }

struct Palette {
  gpi::Rgb window;  // behind the book: the owner's background
  gpi::Rgb page;
  gpi::Rgb light = color(CLR_WHITE);
  gpi::Rgb dark = color(CLR_DARKGRAY);
  gpi::Rgb edge = color(CLR_BLACK);
};

// `rect` filled, except for `hole` (which may lie partly or wholly outside).
void fill_around(gpi::Canvas& c, const gpi::Rect& rect, const gpi::Rect& hole, gpi::Rgb fill) {
  gpi::Rect h = hole.intersected(rect);
  if (h.empty()) {
    c.fill_rect(rect, fill);
    return;
  }
  c.fill_rect({rect.left, h.top, rect.right, rect.top}, fill);
  c.fill_rect({rect.left, rect.bottom, rect.right, h.bottom}, fill);
  c.fill_rect({rect.left, h.bottom, h.left, h.top}, fill);
  c.fill_rect({h.right, h.bottom, rect.right, h.top}, fill);
}

// The shown page window's rectangle in the notebook, or an empty one.
gpi::Rect page_window_rect(const NotebookState& s) {
  const NotebookPage* top = s.pages.find(s.top);
  if (!top || !top->window || !WinIsWindowVisible(top->window)) return {};
  SWP swp{};
  if (!WinQueryWindowPos(top->window, &swp)) return {};
  return {static_cast<int>(swp.x), static_cast<int>(swp.y), static_cast<int>(swp.x + swp.cx),
          static_cast<int>(swp.y + swp.cy)};
}

// Back pages show only around the top page: they are drawn through the
// strips beside it, never over the page (and the page window) itself.
void paint_back_pages(gpi::Canvas& c, const gpi::Rect& bounds, const NotebookLayout& l, const Palette& p) {
  const gpi::Rect& page = l.page;
  const gpi::Rect strips[] = {{bounds.left, page.top, bounds.right, bounds.top},
                              {bounds.left, bounds.bottom, bounds.right, page.bottom},
                              {bounds.left, page.bottom, page.left, page.top},
                              {page.right, page.bottom, bounds.right, page.top}};
  int dx = l.back_pages_right ? l.back_page_step : -l.back_page_step;
  int dy = l.back_pages_top ? l.back_page_step : -l.back_page_step;
  for (const gpi::Rect& strip : strips) {
    if (strip.empty()) continue;
    gpi::Canvas part = c.clipped_to(strip);
    for (int k = l.back_pages; k > 0; --k) {
      gpi::Rect r = page.translated(dx * k, dy * k);
      part.fill_rect(r, p.page);
      part.draw_rect_outline(r, p.dark);
    }
  }
}

void paint_page(gpi::Canvas& c, const NotebookLayout& l, const Palette& p, const gpi::Rect& window_hole) {
  fill_around(c, l.page.inset(1), window_hole, p.page);
  c.draw_rect_outline(l.page, p.edge);
  c.draw_bevel(l.page.inset(1), p.light, p.dark, 1);
}

// One ring of the spiral: a flat ellipse around the page's bound edge,
// drawn where it lies outside the page and entering the page at its hole.
void paint_ring(gpi::Canvas& c, int cx, int cy, int hole_x, bool left, const Palette& p) {
  const double a = 7.5, b = 2.6;
  for (int y = cy - 4; y <= cy + 4; ++y)
    for (int x = cx - 9; x <= cx + 9; ++x) {
      bool outside_page = left ? x < hole_x : x > hole_x + 2;
      if (!outside_page) continue;
      double dx = (x + 0.5 - cx) / a, dy = (y + 0.5 - cy) / b;
      double dist = std::abs(std::sqrt(dx * dx + dy * dy) - 1.0) * b;
      double coverage = std::clamp(1.4 - dist, 0.0, 1.0);
      if (coverage > 0) c.blend_pixel(x, y, p.edge, static_cast<unsigned>(coverage * 255));
    }
}

// A row of rings through holes near the page's bound edge.
void paint_spiral(gpi::Canvas& c, const NotebookLayout& l, const Palette& p) {
  bool left = l.back_pages_right;
  int hole_x = left ? l.page.left + 4 : l.page.right - 7;
  int cx = left ? l.page.left - 1 : l.page.right;
  for (int y = l.page.top - 9; y >= l.page.bottom + 5; y -= kRingSpacing) {
    c.fill_rect({hole_x, y - 1, hole_x + 3, y + 2}, p.dark);
    paint_ring(c, cx, y, hole_x, left, p);
  }
}

void paint_solid_binding(gpi::Canvas& c, const NotebookLayout& l, const Palette& p) {
  c.fill_rect(l.binding, p.dark);
  c.draw_bevel(l.binding, p.light, p.edge, 1);
}

// A tab's outline: left and top light, right dark; the top corners cut
// round for BKS_ROUNDEDTABS.
void paint_tab_shape(gpi::Canvas& c, const gpi::Rect& r, gpi::Rgb fill, const Palette& p, bool rounded,
                     bool closed_bottom) {
  c.fill_rect(r, fill);
  int rad = rounded ? kCornerRadius : 0;
  for (int i = 0; i < rad; ++i) {  // the cut corners show the window behind
    int cut = rad - i;
    c.fill_rect({r.left, r.top - 1 - i, r.left + cut, r.top - i}, p.window);
    c.fill_rect({r.right - cut, r.top - 1 - i, r.right, r.top - i}, p.window);
  }
  int top = r.top - 1, right = r.right - 1;
  c.draw_line({r.left, r.bottom}, {r.left, top - rad}, p.light);
  c.draw_line({r.left, top - rad}, {r.left + rad, top}, p.light);
  c.draw_line({r.left + rad, top}, {right - rad, top}, p.light);
  c.draw_line({right - rad, top}, {right, top - rad}, p.edge);
  c.draw_line({right, top - rad}, {right, r.bottom}, p.edge);
  c.draw_line({right - 1, top - rad}, {right - 1, r.bottom + 1}, p.dark);
  if (closed_bottom) c.draw_line({r.left, r.bottom}, {right, r.bottom}, p.edge);
}

uint32_t tab_text_align(ULONG style) {
  if (style & BKS_TABTEXTRIGHT) return DT_RIGHT;
  if ((style & BKS_TABTEXTCENTER) || (style & BKS_TABBEDDIALOG)) return DT_CENTER;
  return DT_LEFT;
}

uint32_t status_text_align(ULONG style) {
  if (style & BKS_STATUSTEXTCENTER) return DT_CENTER;
  if (style & BKS_STATUSTEXTRIGHT) return DT_RIGHT;
  return DT_LEFT;
}

uint32_t enabled_flags(HWND hwnd) { return WinIsWindowEnabled(hwnd) ? 0 : DT_HALFTONE; }

void paint_tabs(gpi::Canvas& c, HWND hwnd, const NotebookState& s, const NotebookLayout& l, const Palette& p) {
  ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
  bool rounded = (style & BKS_ROUNDEDTABS) != 0;
  auto majors = major_pages(s);
  auto top = top_tab_index(s);
  for (size_t i = 0; i < l.tabs.size() && i < majors.size(); ++i) {
    bool is_top = top && *top == i;
    gpi::Rect shape = is_top ? joined_tab_rect(l, i) : l.tabs[i];
    gpi::Rgb fill = is_top ? p.page : color(s.major_back_color);
    paint_tab_shape(c, shape, fill, p, rounded, !is_top);
    gpi::Rect text_box = l.tabs[i].inset(3);
    text_box.left += 2;
    text_box.right -= 2;
    auto drawn = draw_control_text(&c, hwnd, majors[i]->tab_text, text_box, color(s.major_fore_color), fill,
                                   DT_MNEMONIC | DT_VCENTER | tab_text_align(style) | enabled_flags(hwnd));
    if (is_top && has_focus(hwnd) && !majors[i]->tab_text.empty()) {
      gpi::Rect around = drawn.extent.intersected(text_box);
      c.draw_focus_rect({around.left - 1, around.bottom - 1, around.right + 1, around.top + 1});
    }
  }
}

void paint_status(gpi::Canvas& c, HWND hwnd, const NotebookState& s, const NotebookLayout& l, const Palette& p) {
  const NotebookPage* top = s.pages.find(s.top);
  if (!top || !(top->attributes & BKA_STATUSTEXTON) || top->status_text.empty()) return;
  ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
  draw_control_text(&c, hwnd, top->status_text, l.status, color(SYSCLR_WINDOWTEXT), p.page,
                    DT_VCENTER | status_text_align(style) | enabled_flags(hwnd));
}

}  // namespace

void paint_notebook(HWND hwnd) {
  PaintScope scope(hwnd);
  auto s = notebook_states().find(hwnd);
  if (!scope.canvas() || !s) return;
  gpi::Canvas& c = *scope.canvas();
  NotebookLayout l = layout_for(hwnd, *s);
  Palette p{control_colors(hwnd).background, color(s->page_color)};
  gpi::Rect hole = page_window_rect(*s);
  // The window behind the book, around the page (the page window's rectangle is left to it).
  fill_around(c, scope.bounds(), l.page, p.window);
  paint_back_pages(c, scope.bounds(), l, p);
  paint_page(c, l, p, hole);
  if (WinQueryWindowULong(hwnd, QWL_STYLE) & BKS_SPIRALBIND) paint_spiral(c, l, p);
  else paint_solid_binding(c, l, p);
  paint_tabs(c, hwnd, *s, l, p);
  paint_status(c, hwnd, *s, l, p);
}

}  // namespace os2::pm::controls
