/*
 * Looks a face up in the system profile and, when that gives no text, in an environment variable
 * named after the face.
 */
#include "gpi/font_settings.h"

#include <array>
#include <cctype>
#include <cstdlib>

#include "os2/prf.h"

namespace os2::gpi {

std::string font_environment_variable(std::string_view face) {
  std::string name = "OS2_FONT_";
  for (unsigned char c : face) name += std::isalnum(c) ? static_cast<char>(std::toupper(c)) : '_';
  return name;
}

std::optional<std::string> configured_font(std::string_view face) {
  std::string key(face);
  std::array<char, 1024> value{};
  ULONG length = PrfQueryProfileString(HINI_SYSTEMPROFILE, kFontSettingsApp, key.c_str(), "", value.data(),
                                       static_cast<ULONG>(value.size()));
  // A length of 1 or less counts as no value, so an empty profile entry falls through to the
  // environment.
  if (length > 1 && value[0] != '\0') return std::string(value.data());
  const char* env = std::getenv(font_environment_variable(face).c_str());
  if (env && *env) return std::string(env);
  return std::nullopt;
}

}  // namespace os2::gpi
