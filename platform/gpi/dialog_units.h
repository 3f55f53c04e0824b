// The character box of a dialog font, from which dialog units map to
// pixels: one horizontal unit is a quarter of the average character width,
// one vertical unit an eighth of the character height.
#pragma once

#include <string_view>

namespace os2::gpi {

struct CharBox {
  int ave_char_width;
  int char_height;
};

// The box of a font named as a presentation parameter ("8.Helv",
// "9.WarpSans"); a malformed or unknown name gives the box of 8.Helv, and
// a fixed box stands in when no font can be opened at all.
CharBox dialog_char_box(std::string_view font_name_size);

}  // namespace os2::gpi
