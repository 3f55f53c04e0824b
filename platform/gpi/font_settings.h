// The user's font settings: which host font serves one of the layer's face
// names. They live in the system profile, application "PM_Fonts", one key
// per face name (for example "WarpSans"), each value either the path of a
// font file or a font family name. When the profile holds no key for a
// face, the environment variable OS2_FONT_<FACE> (face name upper-cased,
// other characters than letters and digits as '_', e.g. OS2_FONT_WARPSANS)
// is read instead.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace os2::gpi {

inline constexpr const char* kFontSettingsApp = "PM_Fonts";

std::string font_environment_variable(std::string_view face);

// The configured value for the face, or nothing when the user set none.
std::optional<std::string> configured_font(std::string_view face);

}  // namespace os2::gpi
