// One line of text: laying it out with a font, measuring it, and drawing
// it onto a canvas anti-aliased. PM's mnemonic marker "~" is dropped from
// the drawn text and underlines the character after it.
#pragma once

#include <string_view>
#include <vector>

#include "gpi/canvas.h"
#include "gpi/font.h"

namespace os2::gpi {

enum class Mnemonic {
  Literal,    // "~" is an ordinary character
  Underline,  // "~x" draws x underlined; "~~" draws one "~"
};

struct TextStyle {
  Mnemonic mnemonic = Mnemonic::Literal;
  bool underscore = false;  // underline the whole line
  bool strikeout = false;
  bool halftone = false;    // drawn faintly, as disabled controls show their text
};

struct PlacedGlyph {
  const Glyph* glyph;
  int x;  // pixels from the start of the line to the glyph's pen position
};

struct TextLine {
  std::vector<PlacedGlyph> glyphs;
  int width = 0;  // the advance of the whole line, in pixels
  int mnemonic_left = -1;  // the underlined character's span, or -1 for none
  int mnemonic_right = -1;
};

TextLine lay_out_text(const Font& font, std::string_view text, Mnemonic mnemonic);

// The advance of a line in pixels.
int text_width(const Font& font, std::string_view text, Mnemonic mnemonic = Mnemonic::Literal);

// Draws a line whose baseline starts at `pen` (relative to the canvas origin).
void draw_text(Canvas& canvas, const Font& font, Point pen, std::string_view text, Rgb color,
               const TextStyle& style = {});

}  // namespace os2::gpi
