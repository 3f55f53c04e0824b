// The list box's geometry and painting: a sunken border, the rows in the
// window's font with the selection highlighted and the cursor marked while
// the box has the focus (the first row of an empty box), and a vertical
// scroll bar (arrows, track, thumb) when the items do not all fit.
#include <algorithm>

#include "pm/controls/list_box.h"
#include "os2/gpi.h"
#include "pm/paint_raster.h"

namespace os2::pm::controls::list_box {

namespace {

// Works out where the rows and the scroll bar of a list box lie, and paints them from that
// geometry. layout_of is computed afresh from the window size and the state, and row_rect, item_at
// and max_top take its result, so painting and hit testing agree as long as they use the same
// Layout and state. All y values grow upwards, so the first row lies against the top of the list
// rectangle and later rows have smaller y.
constexpr int kTextIndent = 3;

gpi::Rect bounds_of(HWND hwnd) {
  RECTL r{};
  WinQueryWindowRect(hwnd, &r);
  return gpi::rect_from(r);
}

// A colour the window's presentation parameters set, else the default.
gpi::Rgb param_color(HWND hwnd, ULONG id, LONG fallback) {
  ULONG rgb = 0, found = 0;
  // The colour counts when the query returns exactly four bytes; with any other length the default
  // is used. The mask keeps the low 24 bits.
  if (WinQueryPresParam(hwnd, id, 0, &found, sizeof rgb, &rgb, 0) == sizeof rgb) return rgb & 0xffffffu;
  return raster_color(fallback);
}

void draw_arrow(gpi::Canvas& c, const gpi::Rect& box, bool up, gpi::Rgb color) {
  int cx = box.left + box.width() / 2, cy = box.bottom + box.height() / 2;
  for (int row = 0; row < 4; ++row) {
    // An up arrow starts as a point at cy + 2 and widens downwards; its last line, row 3, runs
    // from cx - 3 to cx + 3 at cy - 1. The down arrow mirrors this.
    int y = up ? cy + 2 - row : cy - 2 + row;
    c.draw_line({cx - row, y}, {cx + row, y}, color);
  }
}

void paint_scroll_bar(gpi::Canvas& c, const Layout& l, bool enabled) {
  c.fill_rect(l.bar, raster_color(SYSCLR_SCROLLBAR));
  gpi::Rgb arrow = raster_color(enabled ? CLR_BLACK : CLR_DARKGRAY);
  for (const gpi::Rect* box : {&l.up, &l.down}) {
    c.fill_rect(*box, raster_color(SYSCLR_BUTTONMIDDLE));
    c.draw_bevel(*box, raster_color(CLR_WHITE), raster_color(CLR_DARKGRAY), 1);
  }
  draw_arrow(c, l.up, true, arrow);
  draw_arrow(c, l.down, false, arrow);
  c.fill_rect(l.thumb, raster_color(SYSCLR_BUTTONMIDDLE));
  c.draw_bevel(l.thumb, raster_color(CLR_WHITE), raster_color(CLR_DARKGRAY), 1);
}

void paint_row(gpi::Canvas& c, HWND hwnd, const Item& item, const gpi::Rect& row, bool enabled) {
  gpi::Rgb back = param_color(hwnd, PP_BACKGROUNDCOLOR, SYSCLR_ENTRYFIELD);
  gpi::Rgb fore = param_color(hwnd, PP_FOREGROUNDCOLOR, SYSCLR_WINDOWTEXT);
  // Selection replaces both colours, even those set by presentation parameters.
  if (item.selected) {
    back = raster_color(SYSCLR_HILITEBACKGROUND);
    fore = raster_color(SYSCLR_HILITEFOREGROUND);
  }
  c.fill_rect(row, back);
  gpi::Rect text_box{row.left + kTextIndent, row.bottom, row.right, row.top};
  draw_control_text(&c, hwnd, item.text, text_box, fore, back, DT_LEFT | DT_VCENTER | (enabled ? 0 : DT_HALFTONE));
}

// The cursor's row; an empty box marks its first row, so the focus shows
// wherever it is.
void paint_focus(gpi::Canvas& rows, const Layout& l, const ListBoxState& s) {
  if (count(s) == 0) return rows.draw_focus_rect(row_rect(l, s, s.top));
  if (valid(s, s.cursor) && s.cursor >= s.top && s.cursor < s.top + l.rows)
    rows.draw_focus_rect(row_rect(l, s, s.cursor));
}

}  // namespace

Layout layout_of(HWND hwnd, const ListBoxState& s) {
  Layout l;
  gpi::Rect inner = bounds_of(hwnd).inset(kBorder);
  // At least 1, because the height is a divisor here and in item_at.
  l.row_height = std::max(1, s.item_height > 0 ? s.item_height : control_line_height(hwnd) + 2);
  l.rows = std::max(1, inner.height() / l.row_height);
  // A box no more than 28 wide inside its border gets no bar, however many items it has.
  l.has_bar = count(s) > l.rows && inner.width() > 2 * kScrollBarWidth;
  l.list = inner;
  if (!l.has_bar) return l;
  l.list.right -= kScrollBarWidth;
  l.bar = {l.list.right, inner.bottom, inner.right, inner.top};
  int arrow = std::min(kScrollBarWidth, l.bar.height() / 3);
  l.up = {l.bar.left, l.bar.top - arrow, l.bar.right, l.bar.top};
  l.down = {l.bar.left, l.bar.bottom, l.bar.right, l.bar.bottom + arrow};
  int track = l.up.bottom - l.down.top;
  // With a track of 100, 5 rows and 20 items the thumb is 25 long. max_top is then 15, so top 15
  // moves the thumb down by 75, to the end of the track. The minimum of 6 keeps it visible in long
  // lists.
  int thumb = std::max(6, track * l.rows / count(s));
  int range = std::max(1, max_top(l, s));
  int thumb_top = l.up.bottom - (track - thumb) * s.top / range;
  l.thumb = {l.bar.left, thumb_top - thumb, l.bar.right, thumb_top};
  return l;
}

int max_top(const Layout& l, const ListBoxState& s) { return std::max(0, count(s) - l.rows); }

gpi::Rect row_rect(const Layout& l, const ListBoxState& s, int index) {
  int top = l.list.top - (index - s.top) * l.row_height;
  return {l.list.left, top - l.row_height, l.list.right, top};
}

int item_at(const Layout& l, const ListBoxState& s, gpi::Point p) {
  if (!l.list.contains(p)) return -1;
  // The top edge is outside the rectangle, hence the - 1. With list.top 100 and rows 16 high, y 99
  // to 84 give the first row shown and y 83 the next. Blank space below the last item gives -1.
  int index = s.top + (l.list.top - 1 - p.y) / l.row_height;
  return valid(s, index) ? index : -1;
}

void paint(HWND hwnd) {
  PaintScope scope(hwnd);
  auto s = states().find(hwnd);
  if (!scope.canvas() || !s) return;
  gpi::Canvas& c = *scope.canvas();
  gpi::Rect box = scope.bounds();
  bool enabled = WinIsWindowEnabled(hwnd);
  Layout l = layout_of(hwnd, *s);
  c.draw_bevel(box, raster_color(CLR_DARKGRAY), raster_color(CLR_WHITE), 1);
  c.draw_rect_outline(box.inset(1), raster_color(enabled ? CLR_BLACK : CLR_DARKGRAY));
  c.fill_rect(l.list, param_color(hwnd, PP_BACKGROUNDCOLOR, SYSCLR_ENTRYFIELD));
  gpi::Canvas rows = c.clipped_to(l.list);
  // The bound takes in one row more than fits whole, so a partly visible last row is drawn too;
  // the clipped canvas cuts it at the list's edge.
  for (int i = s->top; i < count(*s) && i <= s->top + l.rows; ++i)
    paint_row(rows, hwnd, s->items[i], row_rect(l, *s, i), enabled);
  if (has_focus(hwnd)) paint_focus(rows, l, *s);
  if (l.has_bar) paint_scroll_bar(c, l, enabled);
}

}  // namespace os2::pm::controls::list_box
