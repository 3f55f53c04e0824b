// The source format of icons and pointers: a text pixmap that can be
// written and read by hand.
//
//   QVPIXMAP
//   size 16 16             width and height, 1 to 256
//   hotspot 7 8            optional; x from the left, y from the bottom
//   colours                one line per colour: a character, then
//   . none                 "none" (transparent) or RRGGBB or RRGGBBAA in
//   # 000000               hex, with or without a leading '#'
//   r #FF000080
//   pixels                 then `height` rows of `width` colour
//   ................       characters, the top row first
//
// Blank lines and lines starting with ';' are skipped; "colors" is
// accepted for "colours".
#pragma once

#include <string>

#include "res/resource_types.h"

namespace os2::rc {

// Throws ScriptError pointing into the pixmap file.
res::PointerImage decode_text_pixmap(const std::string& file, const std::string& text);

}  // namespace os2::rc
