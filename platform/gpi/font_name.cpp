/*
 * Parses a font name by cutting it at its dots. The first part gives the size and the second the
 * face, and a bad size or an empty face yields nothing. Each later part goes to apply_attribute,
 * which sets at most one flag.
 */
#include "gpi/font_name.h"

#include <strings.h>

namespace os2::gpi {
namespace {

bool equals_nocase(std::string_view a, const char* b) {
  std::string_view bv(b);
  return a.size() == bv.size() && strncasecmp(a.data(), b, a.size()) == 0;
}

// Unknown attributes are ignored, as PM ignores them.
void apply_attribute(std::string_view attribute, FontName& name) {
  if (equals_nocase(attribute, "Bold")) name.bold = true;
  else if (equals_nocase(attribute, "Italic")) name.italic = true;
  else if (equals_nocase(attribute, "Underscore")) name.underscore = true;
  else if (equals_nocase(attribute, "Strikeout")) name.strikeout = true;
}

}  // namespace

std::optional<FontName> parse_font_name(std::string_view text) {
  if (auto nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);
  size_t dot = text.find('.');
  // At most four digits pass, so the size stays below 100000 decipoints and cannot overflow.
  if (dot == 0 || dot == std::string_view::npos || dot > 4) return std::nullopt;
  FontName name;
  for (char c : text.substr(0, dot)) {
    if (c < '0' || c > '9') return std::nullopt;
    // Builds decipoints digit by digit: "12" gives 10, then 10 * 10 + 20 = 120.
    name.decipoints = name.decipoints * 10 + (c - '0') * 10;
  }
  if (name.decipoints == 0) return std::nullopt;
  std::string_view rest = text.substr(dot + 1);
  size_t next = rest.find('.');
  name.face = std::string(rest.substr(0, next));
  if (name.face.empty()) return std::nullopt;
  while (next != std::string_view::npos) {
    rest = rest.substr(next + 1);
    next = rest.find('.');
    apply_attribute(rest.substr(0, next), name);
  }
  return name;
}

}  // namespace os2::gpi
