/*
 * Asks fontconfig for the file that best fits a family and weight, or for the family name inside a
 * given file. locate_font builds a pattern, has fontconfig complete and match it, and reads file
 * and family out of the answer; inspect_font_file queries one file without the configuration. One
 * lock covers both, including the first load of the configuration.
 */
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

}  // namespace

std::optional<HostFont> locate_font(std::string_view family, FamilyMatch match, Weight weight) {
  std::lock_guard lock(g_mutex);
  FcConfig* fc = config();
  if (!fc || family.empty()) return std::nullopt;
  Pattern pattern(FcPatternCreate());
  // A string_view need not end in a zero byte, which fontconfig's C strings require.
  std::string name(family);
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, weight == Weight::Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
  // The order matters: the configuration's rules go first, then the defaults fill what is still
  // open, and only then can FcFontMatch compare.
  FcConfigSubstitute(fc, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  Pattern found(FcFontMatch(fc, pattern.get(), &result));
  if (!found) return std::nullopt;
  FcChar8* file = nullptr;
  FcChar8* found_family = nullptr;
  if (FcPatternGetString(found.get(), FC_FILE, 0, &file) != FcResultMatch) return std::nullopt;
  if (FcPatternGetString(found.get(), FC_FAMILY, 0, &found_family) != FcResultMatch) return std::nullopt;
  // Both strings belong to the pattern in `found`, so the result is built from them while that is
  // still alive.
  HostFont host{reinterpret_cast<const char*>(file), reinterpret_cast<const char*>(found_family)};
  // fontconfig always answers something; an exact request must not accept
  // a stand-in of another family.
  if (match == FamilyMatch::Exact && strcasecmp(host.family.c_str(), name.c_str()) != 0) return std::nullopt;
  return host;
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
