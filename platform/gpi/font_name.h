// Font names as PM's presentation parameters spell them: "8.Helv",
// "9.WarpSans", "10.Helv.Bold" (size in points, face, attributes).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace os2::gpi {

struct FontName {
  int decipoints = 0;
  std::string face;
  bool bold = false;
  bool italic = false;
  bool underscore = false;
  bool strikeout = false;
};

// Nothing when the text is not "<points>.<face>[.<attribute>...]".
std::optional<FontName> parse_font_name(std::string_view text);

}  // namespace os2::gpi
