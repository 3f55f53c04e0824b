#include "gpi/font_fallback.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "gpi/font_cache.h"

namespace os2::gpi {
namespace {

// The fonts that served as fallbacks so far, tried before fontconfig is
// asked again: the characters of one script mostly come from one font.
std::mutex g_mutex;
std::vector<HostFont> g_fonts;

std::vector<HostFont> known_fonts() {
  std::lock_guard lock(g_mutex);
  return g_fonts;
}

void remember(const HostFont& host) {
  std::lock_guard lock(g_mutex);
  auto same = [&](const HostFont& known) { return known.file == host.file && known.index == host.index; };
  if (std::none_of(g_fonts.begin(), g_fonts.end(), same)) g_fonts.push_back(host);
}

// The font at the size, when it has the character.
std::shared_ptr<Font> font_with(const HostFont& host, int decipoints, char32_t code_point) {
  auto font = open_font_file(host, decipoints);
  return font && font->has_glyph(code_point) ? font : nullptr;
}

}  // namespace

std::optional<Glyph> fallback_glyph(const Font& lacking, char32_t code_point) {
  std::shared_ptr<Font> font;
  for (const HostFont& known : known_fonts())
    if ((font = font_with(known, lacking.decipoints(), code_point))) break;
  if (!font) {
    auto host = locate_font_with(code_point, lacking.family(), lacking.weight());
    if (!host) return std::nullopt;
    font = font_with(*host, lacking.decipoints(), code_point);
    if (!font) return std::nullopt;
    remember(*host);
  }
  return font->glyph(code_point);
}

}  // namespace os2::gpi
