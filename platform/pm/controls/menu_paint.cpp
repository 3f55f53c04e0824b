// A menu's layout and painting: a raised frame, one row per text item with
// its mnemonic underlined and its key name at the right, the highlighted
// row in the highlight colours, thin etched separators, disabled items
// greyed and checked items marked.
#include <algorithm>

#include "pm/controls/menu.h"
#include "os2/gpi.h"
#include "pm/paint_raster.h"

namespace os2::pm::controls::menu {

namespace {

constexpr int kSeparatorHeight = 6;
constexpr int kTextMargin = 18;  // room for the check mark on the left
constexpr int kKeyGap = 24;      // between the name and the key name
constexpr int kRightMargin = 10;
constexpr int kMinWidth = 60;

// Measures without drawing: the canvas is null and DT_QUERYEXTENT asks only for the extent.
// DT_MNEMONIC matches the flag paint_item draws with, so measured and painted widths agree.
int text_width(HWND hwnd, std::string_view text) {
  // Zero for a missing key name is what lets layout_of drop the key column.
  if (text.empty()) return 0;
  gpi::Rect box{0, 0, 4000, 100};
  auto r = draw_control_text(nullptr, hwnd, text, box, 0, 0, DT_MNEMONIC | DT_QUERYEXTENT);
  return r.extent.width();
}

void paint_check(gpi::Canvas& c, const gpi::Rect& row, gpi::Rgb color) {
  // y grows upward, so the mark dips 2 and then rises 5. With row.left 2 it spans x 7 to 14, clear
  // of the text, which starts at 20.
  int x = row.left + 5, y = row.bottom + row.height() / 2;
  // The second pass, one pixel higher, thickens the stroke.
  for (int t = 0; t < 2; ++t) {
    c.draw_line({x, y + t}, {x + 2, y - 2 + t}, color);
    c.draw_line({x + 2, y - 2 + t}, {x + 7, y + 3 + t}, color);
  }
}

// A small triangle pointing right, at the right end of the row.
void paint_submenu_arrow(gpi::Canvas& c, const gpi::Rect& row, gpi::Rgb color) {
  int x = row.right - 8, y = row.bottom + row.height() / 2;
  for (int col = 0; col < 4; ++col) c.draw_line({x + col, y - 3 + col}, {x + col, y + 3 - col}, color);
}

void paint_item(gpi::Canvas& c, HWND menu, const Item& item, const gpi::Rect& row, bool highlighted) {
  // A separator returns before any fill, so it relies on the background paint() has already laid
  // down.
  if (is_separator(item)) {
    int y = row.bottom + row.height() / 2;
    c.draw_line({row.left + 2, y}, {row.right - 3, y}, raster_color(CLR_DARKGRAY));
    c.draw_line({row.left + 2, y - 1}, {row.right - 3, y - 1}, raster_color(CLR_WHITE));
    return;
  }
  gpi::Rgb back = raster_color(highlighted ? SYSCLR_MENUHILITEBGND : SYSCLR_MENU);
  gpi::Rgb fore = raster_color(highlighted ? SYSCLR_MENUHILITE : SYSCLR_MENUTEXT);
  c.fill_rect(row, back);
  uint32_t flags = DT_MNEMONIC | DT_VCENTER | ((item.attribute & MIA_DISABLED) ? DT_HALFTONE : 0);
  auto [name, key] = split_key_name(item.text);
  // Name and key name share one box, drawn from opposite ends; they don't collide because
  // layout_of reserved both widths plus kKeyGap.
  gpi::Rect text_box{row.left + kTextMargin, row.bottom, row.right - kRightMargin, row.top};
  draw_control_text(&c, menu, name, text_box, fore, back, flags | DT_LEFT);
  if (!key.empty()) draw_control_text(&c, menu, key, text_box, fore, back, flags | DT_RIGHT);
  if (item.attribute & MIA_CHECKED) paint_check(c, row, fore);
  if (item.style & MIS_SUBMENU) paint_submenu_arrow(c, row, fore);
  if (item.attribute & MIA_FRAMED) c.draw_rect_outline(row, fore);
}

}  // namespace

Layout layout_of(HWND menu, const MenuState& s) {
  Layout l;
  int line = control_line_height(menu) + 6;
  int names = 0, keys = 0;
  for (const Item& item : s.items) {
    if (is_separator(item)) continue;
    auto [name, key] = split_key_name(item.text);
    names = std::max(names, text_width(menu, name));
    keys = std::max(keys, text_width(menu, key));
  }
  // The widest name and widest key name may come from different items. Names of 80 and keys of 30
  // give 4 + 18 + 80 + 24 + 30 + 10 = 166.
  l.width = std::max(kMinWidth, 2 * kFrame + kTextMargin + names + (keys ? kKeyGap + keys : 0) + kRightMargin);
  int content = 0;
  for (const Item& item : s.items) content += is_separator(item) ? kSeparatorHeight : line;
  l.height = content + 2 * kFrame;
  // Rows are stacked downward from the top. With a line of 20, text, separator, text gives height
  // 50 and rows 28-48, 22-28 and 2-22.
  int top = l.height - kFrame;
  for (const Item& item : s.items) {
    int h = is_separator(item) ? kSeparatorHeight : line;
    // Separators get a row too, so a row's index is also its item's index.
    l.rows.push_back({kFrame, top - h, l.width - kFrame, top});
    top -= h;
  }
  return l;
}

// Separators and disabled items are hits as well; the caller filters them with can_choose. The
// frame gives -1.
int item_at(const Layout& l, gpi::Point p) {
  for (size_t i = 0; i < l.rows.size(); ++i)
    if (l.rows[i].contains(p)) return static_cast<int>(i);
  return -1;
}

void paint(HWND window, HWND menu) {
  PaintScope scope(window);
  auto s = states().find(menu);
  if (!scope.canvas() || !s) return;
  gpi::Canvas& c = *scope.canvas();
  gpi::Rect box = scope.bounds();
  c.fill_rect(box, raster_color(SYSCLR_MENU));
  c.draw_rect_outline(box, raster_color(CLR_BLACK));
  // The outline and this one-pixel bevel together fill kFrame, so the rows don't paint over them.
  c.draw_bevel(box.inset(1), raster_color(CLR_WHITE), raster_color(CLR_DARKGRAY), 1);
  Layout l = layout_of(menu, *s);
  for (size_t i = 0; i < s->items.size(); ++i)
    paint_item(c, menu, s->items[i], l.rows[i], static_cast<int>(i) == s->highlight);
}

}  // namespace os2::pm::controls::menu
