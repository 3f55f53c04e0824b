// Finds host font files by family name through fontconfig, so the layer's
// faces map to whatever the user's system has installed.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace os2::gpi {

struct HostFont {
  std::filesystem::path file;
  std::string family;  // the family the file actually holds
  int index = 0;       // the face in a collection file (.ttc); 0 for a plain font file
};

enum class FamilyMatch {
  Exact,       // only a font of exactly this family
  Substitute,  // fontconfig's best substitute (generic names such as "sans-serif")
};

enum class Weight { Regular, Bold };

std::optional<HostFont> locate_font(std::string_view family, FamilyMatch match, Weight weight = Weight::Regular);

// fontconfig's choice of an installed font that has a glyph for the code
// point, as close to `family` as it can; nothing when no font has one.
std::optional<HostFont> locate_font_with(char32_t code_point, std::string_view family, Weight weight);

// Reads the family of a font file; nothing when the file is not a font.
std::optional<HostFont> inspect_font_file(const std::filesystem::path& file);

}  // namespace os2::gpi
