// See edit_view.h.
#include "pm/controls/edit_view.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "gpi/font_cache.h"
#include "gpi/text.h"
#include "gpi/utf8.h"
#include "pm/controls/control_support.h"
#include "pm/paint.h"
#include "pm/paint_raster.h"

namespace os2::pm::controls {

namespace {

std::optional<gpi::Rgb> own_color(HWND hwnd, ULONG id, ULONG flags) {
  ULONG rgb = 0;
  // Fewer bytes than a whole ULONG means no colour was obtained, and the caller's value_or picks
  // the default.
  if (WinQueryPresParam(hwnd, id, 0, nullptr, sizeof rgb, &rgb, flags) < sizeof rgb) return std::nullopt;
  return static_cast<gpi::Rgb>(rgb & 0xffffffu);
}

}  // namespace

// The view keeps references to the font and the line, so both must outlive it. The offsets and
// widths are taken once here: after an edit of the text a new view is needed.
EditView::EditView(const gpi::Font& font, const EditLine& line, size_t first, const gpi::Rect& box, Align align,
                   Masked masked)
    : m_font(font), m_line(line), m_first(line.clamp(first)), m_box(box), m_align(align) {
  // One layout of the whole line: every boundary's x comes from it, so the
  // cursor, the selection and the drawn glyphs agree to the pixel.
  const std::string& text = line.text();
  if (masked == Masked::kYes) {
    // One asterisk stands for one character, whatever its byte length, so index i means the same
    // character in m_starts and in the layout.
    for (size_t p = 0; p < text.size(); p = line.next_boundary(p)) m_starts.push_back(p);
    m_shown.assign(m_starts.size(), '*');
  } else {
    for (size_t p = 0; p < text.size(); gpi::next_code_point(text, p)) m_starts.push_back(p);
    m_shown = text;
  }
  gpi::TextLine layout = gpi::lay_out_text(font, m_shown, gpi::Mnemonic::Literal);
  for (size_t i = 0; i < m_starts.size(); ++i)
    m_xs.push_back(i < layout.glyphs.size() ? layout.glyphs[i].x : layout.width);
  // The end is a boundary too: "aéb" gives starts 0, 1, 3, 4. It also keeps both vectors filled
  // for an empty text, which width_to relies on.
  m_starts.push_back(text.size());
  m_xs.push_back(layout.width);
}

int EditView::width_to(size_t position) const {
  // Finds the first start beyond the position and steps back one, so an offset inside a character
  // counts as its start: with starts 0, 1, 3, 4, position 2 gives the x of 1.
  auto after = std::upper_bound(m_starts.begin(), m_starts.end(), position);
  return m_xs[static_cast<size_t>(after - m_starts.begin()) - 1];
}

int EditView::origin() const {
  int shown = width_to(m_line.text().size()) - width_to(m_first);
  int room = m_box.width();
  // Alignment applies only while the text from m_first on leaves space. In a box 100 wide, 60 of
  // text starts at 40 when right-aligned and at 20 when centred.
  if (shown >= room || m_align == Align::kLeft) return m_box.left;
  return m_box.left + (m_align == Align::kRight ? room - shown : (room - shown) / 2);
}

int EditView::x_of(size_t position) const { return origin() + width_to(position) - width_to(m_first); }

size_t EditView::position_at(int x) const {
  size_t best = m_first;
  int best_distance = std::abs(x - x_of(m_first));
  for (size_t i = 0; i < m_starts.size(); ++i) {
    // Boundaries scrolled off to the left are no candidates. On a tie the earlier one stays.
    if (m_starts[i] <= m_first) continue;
    int distance = std::abs(x - x_of(m_starts[i]));
    if (distance < best_distance) best = m_starts[i], best_distance = distance;
  }
  // A pointer left of the box gives the character before the first shown one, so dragging that way
  // can scroll back one character at a time.
  if (best == m_first && m_first > 0 && x < m_box.left) return m_line.previous_boundary(m_first);
  return m_line.clamp(best);
}

// With characters 10 wide and a room of 50, a cursor after the tenth moves first from 0 to 5. If
// the text then shrinks to 7 characters with the cursor at its end, first goes back to 2, where
// exactly 50 are shown.
size_t EditView::first_showing_cursor() const {
  size_t cursor = m_line.cursor(), first = std::min(m_first, cursor);
  int room = m_box.width() - 1;  // the cursor's own pixel stays inside
  while (first < cursor && width_to(cursor) - width_to(first) > room) first = m_line.next_boundary(first);
  // Text was removed at the end: show what was scrolled away again.
  int end = width_to(m_line.text().size());
  while (first > 0 && end - width_to(m_line.previous_boundary(first)) <= room) first = m_line.previous_boundary(first);
  return first;
}

gpi::Point EditView::pen() const {
  const gpi::FontMetrics& m = m_font.metrics();
  // The pen belongs to the whole text, so x lies left of the box once it is scrolled and clipping
  // hides the rest. y grows upwards: height 20, line height 16 and descender 4 put the baseline 6
  // above the bottom.
  return {origin() - width_to(m_first), m_box.bottom + (m_box.height() - m.line_height) / 2 + m.descender};
}

void EditView::paint(gpi::Canvas& canvas, const Look& look) const {
  gpi::Point start = pen();
  gpi::Canvas inside = canvas.clipped_to(m_box);
  gpi::draw_text(inside, m_font, start, m_shown, look.foreground);
  if (!look.focused) return;
  if (m_line.has_selection()) {
    gpi::Rect band{std::max(x_of(m_line.selection_start()), m_box.left), m_box.bottom,
                   std::min(x_of(m_line.selection_end()), m_box.right), m_box.top};
    // The whole text is drawn again from the same pen and clipped to the band, so selected glyphs
    // do not shift and one cut by the band's edge shows both colours.
    gpi::Canvas selected = inside.clipped_to(band);
    selected.fill_rect(band, look.hilite_background);
    gpi::draw_text(selected, m_font, start, m_shown, look.hilite_foreground);
  }
  const gpi::FontMetrics& m = m_font.metrics();
  // A cursor at the box's right edge is pulled in one pixel, or the clip would hide it.
  int x = std::clamp(x_of(m_line.cursor()), m_box.left, m_box.right - 1);
  int top = std::min(m_box.top - 1, start.y + m.ascender);
  int bottom = std::max(m_box.bottom, start.y - m.descender);
  inside.draw_line({x, bottom}, {x, top}, look.foreground);
}

std::shared_ptr<gpi::Font> window_font(HWND hwnd) { return gpi::open_font_by_name(font_name_of_window(hwnd)); }

EditView::Look edit_look(HWND hwnd) {
  EditView::Look look;
  look.foreground = own_color(hwnd, PP_FOREGROUNDCOLOR, 0).value_or(raster_color(SYSCLR_WINDOWTEXT));
  // Comes after the foreground lookup so that grey wins even over a colour set on the window.
  if (!WinIsWindowEnabled(hwnd)) look.foreground = raster_color(CLR_DARKGRAY);
  look.background = own_color(hwnd, PP_BACKGROUNDCOLOR, QPF_NOINHERIT).value_or(raster_color(SYSCLR_ENTRYFIELD));
  look.hilite_foreground = raster_color(SYSCLR_HILITEFOREGROUND);
  look.hilite_background = raster_color(SYSCLR_HILITEBACKGROUND);
  look.focused = has_focus(hwnd);
  return look;
}

// The result views the sender's buffer and is good only while that lasts. WPM_TEXT with a null
// pointer means empty text, not nullopt.
std::optional<std::string_view> text_of_params(MPARAM mp1) {
  auto* params = static_cast<const WNDPARAMS*>(mp1);
  if (!params || !(params->fsStatus & WPM_TEXT)) return std::nullopt;
  std::string_view text = params->pszText ? params->pszText : "";
  if (params->fsStatus & WPM_CCHTEXT) text = text.substr(0, std::min<size_t>(text.size(), params->cchText));
  return text;
}

void mirror_window_text(HWND hwnd, const std::string& text) {
  std::string copy = text;
  WNDPARAMS params{WPM_TEXT | WPM_CCHTEXT, static_cast<ULONG>(copy.size()), copy.data()};
  // Calls the default procedure directly: sending the message to the window would reach the entry
  // field's own handler, which calls this function again.
  WinDefWindowProc(hwnd, WM_SETWINDOWPARAMS, &params, nullptr);
}

}  // namespace os2::pm::controls
