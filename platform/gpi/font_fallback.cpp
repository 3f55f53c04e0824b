#include "gpi/font_fallback.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "gpi/font_cache.h"

namespace os2::gpi {
namespace {

// The files that served as fallbacks so far, tried before fontconfig is
// asked again: the characters of one script mostly come from one font.
std::mutex g_mutex;
std::vector<std::filesystem::path> g_files;

std::vector<std::filesystem::path> known_files() {
  std::lock_guard lock(g_mutex);
  return g_files;
}

void remember(const std::filesystem::path& file) {
  std::lock_guard lock(g_mutex);
  if (std::find(g_files.begin(), g_files.end(), file) == g_files.end()) g_files.push_back(file);
}

// The font of the file at the size, when it has the character.
std::shared_ptr<Font> font_with(const std::filesystem::path& file, int decipoints, char32_t code_point) {
  auto font = open_font_file(file, decipoints);
  return font && font->has_glyph(code_point) ? font : nullptr;
}

}  // namespace

std::optional<Glyph> fallback_glyph(const Font& lacking, char32_t code_point) {
  std::shared_ptr<Font> font;
  for (const auto& file : known_files())
    if ((font = font_with(file, lacking.decipoints(), code_point))) break;
  if (!font) {
    auto host = locate_font_with(code_point, lacking.family(), lacking.weight());
    if (!host) return std::nullopt;
    font = font_with(host->file, lacking.decipoints(), code_point);
    if (!font) return std::nullopt;
    remember(host->file);
  }
  return font->glyph(code_point);
}

}  // namespace os2::gpi
