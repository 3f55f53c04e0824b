// Profile values as text, for prfedit: a dump of applications, keys and
// values (hex rows with the printable characters beside them), and the
// parsing of values given in hex.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace prfedit {

// One key's entry of the dump:
//   "  Key" (N bytes)
//     0000  48 65 6c 6c 6f 00                                 Hello.
std::string format_key(std::string_view key, const std::vector<uint8_t>& value);

// "[App]" on a line of its own.
std::string format_app(std::string_view app);

// Hex digits, two per byte, optionally separated by spaces; nothing for
// anything else (an odd digit count, a stray character).
std::optional<std::vector<uint8_t>> parse_hex(std::string_view text);

}  // namespace prfedit
