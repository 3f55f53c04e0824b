// Text laid out in a rectangle, as WinDrawText does it: horizontal and
// vertical alignment, word breaks, mnemonics, underscore and strikeout,
// erasing the rectangle first, and the extent query. The DT_* flags are
// WinDrawText's.
#pragma once

#include <cstdint>
#include <string_view>

#include "gpi/canvas.h"
#include "gpi/font.h"

namespace os2::gpi {

struct TextBoxResult {
  int consumed = 0;  // bytes of the text drawn (or measured), with the break after them
  Rect extent;       // where the drawn line lies, relative to the canvas origin
};

// Lays out one line of `text` in `box`. With DT_WORDBREAK the line holds
// the words that fit (at least the first, clipped), and `consumed` tells
// the caller where the next line starts; otherwise the line runs to the
// first line break. With DT_QUERYEXTENT (or no canvas) nothing is drawn.
TextBoxResult draw_text_box(Canvas* canvas, const Font& font, std::string_view text, const Rect& box, Rgb foreground,
                            Rgb background, uint32_t flags);

}  // namespace os2::gpi
