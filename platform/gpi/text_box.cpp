#include "gpi/text_box.h"

#include "gpi/text.h"
#include "gpi/utf8.h"
#include "os2/win.h"

namespace os2::gpi {
namespace {

bool is_line_break(char c) { return c == '\n' || c == '\r'; }

// The bytes of the first line: up to the first line break.
size_t line_length(std::string_view text) {
  size_t n = 0;
  while (n < text.size() && !is_line_break(text[n])) ++n;
  return n;
}

// The bytes of the words that fit in `width`, never fewer than the first
// word, so a caller that draws line after line always moves on.
size_t fitting_length(const Font& font, std::string_view text, int width, Mnemonic mnemonic) {
  const size_t end = line_length(text);
  size_t fitted = 0;
  for (size_t pos = 0; pos <= end;) {
    size_t word_end = pos;
    while (word_end < end && text[word_end] != ' ') ++word_end;
    if (fitted > 0 && text_width(font, text.substr(0, word_end), mnemonic) > width) break;
    fitted = word_end;
    pos = word_end;
    while (pos < end && text[pos] == ' ') ++pos;
    if (pos == end) break;
  }
  return fitted;
}

// How far past the drawn part the next line starts: the blanks and one
// line break after it.
size_t skip_break(std::string_view text, size_t pos) {
  while (pos < text.size() && text[pos] == ' ') ++pos;
  if (pos < text.size() && text[pos] == '\r') ++pos;
  if (pos < text.size() && text[pos] == '\n') ++pos;
  return pos;
}

int aligned_x(const Rect& box, int width, uint32_t flags) {
  if (flags & DT_CENTER) return box.left + (box.width() - width) / 2;
  if (flags & DT_RIGHT) return box.right - width;
  return box.left;
}

int baseline_y(const Rect& box, const FontMetrics& m, uint32_t flags) {
  if (flags & DT_VCENTER) return box.bottom + (box.height() - m.line_height) / 2 + m.descender;
  if (flags & DT_BOTTOM) return box.bottom + m.descender;
  return box.top - m.ascender;
}

}  // namespace

TextBoxResult draw_text_box(Canvas* canvas, const Font& font, std::string_view text, const Rect& box, Rgb foreground,
                            Rgb background, uint32_t flags) {
  const TextStyle style{(flags & DT_MNEMONIC) ? Mnemonic::Underline : Mnemonic::Literal,
                        (flags & DT_UNDERSCORE) != 0, (flags & DT_STRIKEOUT) != 0, (flags & DT_HALFTONE) != 0};
  const size_t length = (flags & DT_WORDBREAK) ? fitting_length(font, text, box.width(), style.mnemonic)
                                               : line_length(text);
  const std::string_view line = text.substr(0, length);
  const FontMetrics& m = font.metrics();
  const int width = text_width(font, line, style.mnemonic);
  const Point pen{aligned_x(box, width, flags), baseline_y(box, m, flags)};
  TextBoxResult result{static_cast<int>(skip_break(text, length)),
                       {pen.x, pen.y - m.descender, pen.x + width, pen.y + m.ascender}};
  if (!canvas || (flags & DT_QUERYEXTENT)) return result;
  Canvas clipped = canvas->clipped_to(box);
  if (flags & DT_ERASERECT) clipped.fill_rect(box, background);
  draw_text(clipped, font, pen, line, foreground, style);
  return result;
}

}  // namespace os2::gpi
