#include "gpi/font_locator.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <mutex>
#include <strings.h>

namespace os2::gpi {
namespace {

struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

struct ConfigDeleter {
  void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};

// A private configuration, loaded once: fontconfig's scan of the font
// directories is the slow part, the matches after it are cheap.
FcConfig* config() {
  // If loading fails, the null is kept, and later calls of locate_font return nothing without
  // trying again.
  static std::unique_ptr<FcConfig, ConfigDeleter> s_config(FcInitLoadConfigAndFonts());
  return s_config.get();
}

std::mutex g_mutex;

struct CharSetDeleter {
  void operator()(FcCharSet* c) const { FcCharSetDestroy(c); }
};

// A pattern for the family at the weight, in upright style.
Pattern family_pattern(const std::string& family, Weight weight) {
  Pattern pattern(FcPatternCreate());
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, weight == Weight::Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
  return pattern;
}

// fontconfig's best match for the pattern; called with g_mutex held.
Pattern best_match(FcConfig* fc, FcPattern* pattern) {
  FcConfigSubstitute(fc, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  return Pattern(FcFontMatch(fc, pattern, &result));
}

std::optional<HostFont> host_font_of(const FcPattern* found) {
  FcChar8* file = nullptr;
  FcChar8* family = nullptr;
  int index = 0;
  if (FcPatternGetString(found, FC_FILE, 0, &file) != FcResultMatch) return std::nullopt;
  if (FcPatternGetString(found, FC_FAMILY, 0, &family) != FcResultMatch) return std::nullopt;
  FcPatternGetInteger(found, FC_INDEX, 0, &index);
  return HostFont{reinterpret_cast<const char*>(file), reinterpret_cast<const char*>(family), index};
}

}  // namespace

std::optional<HostFont> locate_font(std::string_view family, FamilyMatch match, Weight weight) {
  std::lock_guard lock(g_mutex);
  FcConfig* fc = config();
  if (!fc || family.empty()) return std::nullopt;
  std::string name(family);
  Pattern pattern = family_pattern(name, weight);
  Pattern found = best_match(fc, pattern.get());
  std::optional<HostFont> host = found ? host_font_of(found.get()) : std::nullopt;
  // fontconfig always answers something; an exact request must not accept
  // a stand-in of another family.
  if (host && match == FamilyMatch::Exact && strcasecmp(host->family.c_str(), name.c_str()) != 0) return std::nullopt;
  return host;
}

std::optional<HostFont> locate_font_with(char32_t code_point, std::string_view family, Weight weight) {
  std::lock_guard lock(g_mutex);
  FcConfig* fc = config();
  if (!fc) return std::nullopt;
  Pattern pattern = family_pattern(std::string(family), weight);
  std::unique_ptr<FcCharSet, CharSetDeleter> wanted(FcCharSetCreate());
  FcCharSetAddChar(wanted.get(), code_point);
  FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted.get());
  Pattern found = best_match(fc, pattern.get());
  // The match is the closest font, not necessarily one with the character.
  FcCharSet* has = nullptr;
  if (!found || FcPatternGetCharSet(found.get(), FC_CHARSET, 0, &has) != FcResultMatch || !FcCharSetHasChar(has, code_point))
    return std::nullopt;
  return host_font_of(found.get());
}

std::optional<HostFont> inspect_font_file(const std::filesystem::path& file) {
  std::lock_guard lock(g_mutex);
  int count = 0;
  // Index 0 asks for the first face in the file, the one Font::open loads as well.
  Pattern found(FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(file.c_str()), 0, nullptr, &count));
  if (!found) return std::nullopt;
  FcChar8* family = nullptr;
  if (FcPatternGetString(found.get(), FC_FAMILY, 0, &family) != FcResultMatch) return std::nullopt;
  return HostFont{file, reinterpret_cast<const char*>(family)};
}

}  // namespace os2::gpi
