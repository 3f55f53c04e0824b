// See edit_view.h.
#include "pm/controls/edit_view.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "gpi/font_cache.h"
#include "gpi/text.h"
#include "pm/controls/control_support.h"
#include "pm/paint.h"
#include "pm/paint_raster.h"

namespace os2::pm::controls {

namespace {

size_t characters_before(const std::string& text, size_t position) {
  return static_cast<size_t>(std::count_if(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(position),
                                           [](char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; }));
}

std::optional<gpi::Rgb> own_color(HWND hwnd, ULONG id, ULONG flags) {
  ULONG rgb = 0;
  if (WinQueryPresParam(hwnd, id, 0, nullptr, sizeof rgb, &rgb, flags) < sizeof rgb) return std::nullopt;
  return static_cast<gpi::Rgb>(rgb & 0xffffffu);
}

}  // namespace

EditView::EditView(const gpi::Font& font, const EditLine& line, size_t first, const gpi::Rect& box, Align align,
                   Masked masked)
    : m_font(font), m_line(line), m_first(line.clamp(first)), m_box(box), m_align(align), m_masked(masked) {}

int EditView::width_to(size_t position) const {
  const std::string& text = m_line.text();
  if (m_masked == Masked::kYes) return gpi::text_width(m_font, std::string(characters_before(text, position), '*'));
  return gpi::text_width(m_font, std::string_view(text).substr(0, position));
}

int EditView::origin() const {
  int shown = width_to(m_line.text().size()) - width_to(m_first);
  int room = m_box.width();
  if (shown >= room || m_align == Align::kLeft) return m_box.left;
  return m_box.left + (m_align == Align::kRight ? room - shown : (room - shown) / 2);
}

int EditView::x_of(size_t position) const { return origin() + width_to(position) - width_to(m_first); }

size_t EditView::position_at(int x) const {
  size_t best = m_first;
  int best_distance = std::abs(x - x_of(m_first));
  for (size_t p = m_first; p < m_line.text().size();) {
    p = m_line.next_boundary(p);
    int distance = std::abs(x - x_of(p));
    if (distance < best_distance) best = p, best_distance = distance;
  }
  if (best == m_first && m_first > 0 && x < m_box.left) return m_line.previous_boundary(m_first);
  return best;
}

size_t EditView::first_showing_cursor() const {
  size_t cursor = m_line.cursor(), first = std::min(m_first, cursor);
  int room = m_box.width() - 1;  // the cursor's own pixel stays inside
  while (first < cursor && width_to(cursor) - width_to(first) > room) first = m_line.next_boundary(first);
  // Text was removed at the end: show what was scrolled away again.
  int end = width_to(m_line.text().size());
  while (first > 0 && end - width_to(m_line.previous_boundary(first)) <= room) first = m_line.previous_boundary(first);
  return first;
}

void EditView::paint(gpi::Canvas& canvas, const Look& look) const {
  const std::string& text = m_line.text();
  std::string shown = m_masked == Masked::kYes ? std::string(characters_before(text, text.size()), '*') : text;
  size_t shown_first = m_masked == Masked::kYes ? characters_before(text, m_first) : m_first;
  std::string_view rest = std::string_view(shown).substr(shown_first);
  const gpi::FontMetrics& m = m_font.metrics();
  gpi::Point pen{origin(), m_box.bottom + (m_box.height() - m.line_height) / 2 + m.descender};

  gpi::Canvas inside = canvas.clipped_to(m_box);
  gpi::draw_text(inside, m_font, pen, rest, look.foreground);
  if (!look.focused) return;
  if (m_line.has_selection()) {
    gpi::Rect band{std::max(x_of(m_line.selection_start()), m_box.left), m_box.bottom,
                   std::min(x_of(m_line.selection_end()), m_box.right), m_box.top};
    gpi::Canvas selected = inside.clipped_to(band);
    selected.fill_rect(band, look.hilite_background);
    gpi::draw_text(selected, m_font, pen, rest, look.hilite_foreground);
  }
  int x = std::clamp(x_of(m_line.cursor()), m_box.left, m_box.right - 1);
  int top = std::min(m_box.top - 1, pen.y + m.ascender);
  int bottom = std::max(m_box.bottom, pen.y - m.descender);
  inside.draw_line({x, bottom}, {x, top}, look.foreground);
}

std::shared_ptr<gpi::Font> window_font(HWND hwnd) { return gpi::open_font_by_name(font_name_of_window(hwnd)); }

EditView::Look edit_look(HWND hwnd) {
  EditView::Look look;
  look.foreground = own_color(hwnd, PP_FOREGROUNDCOLOR, 0).value_or(raster_color(SYSCLR_WINDOWTEXT));
  if (!WinIsWindowEnabled(hwnd)) look.foreground = raster_color(CLR_DARKGRAY);
  look.background = own_color(hwnd, PP_BACKGROUNDCOLOR, QPF_NOINHERIT).value_or(raster_color(SYSCLR_ENTRYFIELD));
  look.hilite_foreground = raster_color(SYSCLR_HILITEFOREGROUND);
  look.hilite_background = raster_color(SYSCLR_HILITEBACKGROUND);
  look.focused = has_focus(hwnd);
  return look;
}

void mirror_window_text(HWND hwnd, const std::string& text) {
  std::string copy = text;
  WNDPARAMS params{WPM_TEXT | WPM_CCHTEXT, static_cast<ULONG>(copy.size()), copy.data()};
  WinDefWindowProc(hwnd, WM_SETWINDOWPARAMS, &params, nullptr);
}

}  // namespace os2::pm::controls
