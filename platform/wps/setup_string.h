// Setup strings: "KEY=value;KEY=value;" as WinSetObjectData and wpSetup take
// them. Keys compare without regard to case; a value runs to the next ";"
// that is not escaped. "^" escapes the character after it, so a value can
// hold ";" (written "^;") or "^" (written "^^").
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace os2::wps {

// Every "KEY=value" pair in order, values unescaped. A part without "="
// is kept with an empty value; empty parts (";;") are skipped.
std::vector<std::pair<std::string, std::string>> parse_setup_string(std::string_view setup);

// The value of the first pair whose key equals `key` (case-insensitive).
std::optional<std::string> find_setup_value(std::string_view setup, std::string_view key);

// "a^;b" for "a;b": the inverse of the unescaping above.
std::string escape_setup_value(std::string_view value);

}  // namespace os2::wps
