/*
 * Turns a line into glyphs with pixel offsets and blends them onto a canvas. text_width and
 * draw_text both go through lay_out_text, so a measured width agrees with the drawn one.
 * Underlines and strikeout are filled rectangles added after the glyphs.
 */
#include "gpi/text.h"

#include "gpi/utf8.h"

namespace os2::gpi {
namespace {

// Rounds to the nearest pixel by adding half of 64: 95 gives 1, 96 gives 2.
int pixels_of(long fixed_26_6) { return static_cast<int>((fixed_26_6 + 32) >> 6); }

void draw_glyph(Canvas& canvas, const Glyph& glyph, Point pen, Rgb color, bool halftone) {
  const Rect box{pen.x + glyph.left, pen.y + glyph.top - glyph.rows, pen.x + glyph.left + glyph.width,
                 pen.y + glyph.top};
  // A glyph wholly outside the clip leaves an empty range here, and the loops do not run.
  const Rect visible = box.intersected(canvas.clip());
  for (int y = visible.bottom; y < visible.top; ++y) {
    // Coverage is stored top row first while y grows upwards, so y = box.top - 1 reads row 0.
    const uint8_t* row = glyph.coverage.data() + static_cast<size_t>(box.top - 1 - y) * glyph.width;
    for (int x = visible.left; x < visible.right; ++x) {
      unsigned alpha = row[x - box.left];
      canvas.blend_pixel(x, y, color, halftone ? alpha / 2 : alpha);
    }
  }
}

}  // namespace

TextLine lay_out_text(const Font& font, std::string_view text, Mnemonic mnemonic) {
  TextLine line;
  long pen = 0;  // 26.6 fixed point, so rounding does not pile up
  bool marked = false;
  for (size_t pos = 0; pos < text.size();) {
    char32_t c = next_code_point(text, pos);
    bool underline_this = false;
    if (mnemonic == Mnemonic::Underline && c == U'~') {
      // A single "~" at the end marks nothing and is dropped.
      if (pos >= text.size()) break;
      c = next_code_point(text, pos);
      // Only the first marked character is the mnemonic; "~~" is a tilde.
      underline_this = c != U'~' && !marked;
    }
    const Glyph& glyph = font.glyph(c);
    const int x = pixels_of(pen);
    line.glyphs.push_back({&glyph, x});
    pen += glyph.advance;
    if (underline_this) {
      marked = true;
      line.mnemonic_left = x;
      line.mnemonic_right = pixels_of(pen);
    }
  }
  line.width = pixels_of(pen);
  return line;
}

int text_width(const Font& font, std::string_view text, Mnemonic mnemonic) {
  return lay_out_text(font, text, mnemonic).width;
}

void draw_text(Canvas& canvas, const Font& font, Point pen, std::string_view text, Rgb color,
               const TextStyle& style) {
  const TextLine line = lay_out_text(font, text, style.mnemonic);
  for (const PlacedGlyph& placed : line.glyphs)
    draw_glyph(canvas, *placed.glyph, {pen.x + placed.x, pen.y}, color, style.halftone);
  const FontMetrics& m = font.metrics();
  auto rule = [&](int left, int right, int top) {
    canvas.fill_rect({pen.x + left, top - m.underline_thickness, pen.x + right, top}, color);
  };
  // The top edge is exclusive: baseline 20, position 2 and thickness 1 give 19, so the rule covers
  // row 18.
  const int underline_top = pen.y - m.underline_position + m.underline_thickness / 2 + 1;
  // A full underscore already runs beneath the mnemonic, so its own rule is left out.
  if (style.underscore) rule(0, line.width, underline_top);
  else if (line.mnemonic_left >= 0) rule(line.mnemonic_left, line.mnemonic_right, underline_top);
  if (style.strikeout) rule(0, line.width, pen.y + m.ascender / 3 + m.underline_thickness);
}

}  // namespace os2::gpi
