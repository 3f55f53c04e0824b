#include "gpi/dialog_units.h"

#include "gpi/font_cache.h"

namespace os2::gpi {

CharBox dialog_char_box(std::string_view font_name_size) {
  auto font = open_font_by_name(font_name_size);
  if (!font) return {6, 13};  // roughly 8-point text at 96 dpi
  return {font->metrics().ave_char_width, font->metrics().line_height};
}

}  // namespace os2::gpi
