// Formatting and parsing for prfedit; see profile_text.h.
#include "profile_text.h"

#include <cctype>
#include <cstdio>

namespace prfedit {

namespace {

constexpr size_t kRowBytes = 16;

std::string hex_row(const std::vector<uint8_t>& value, size_t start) {
  char buffer[32];  // room for any size_t offset
  // The offset has at least four hex digits and grows when needed: start 16 gives "0010".
  std::snprintf(buffer, sizeof buffer, "    %04zx ", start);
  std::string row = buffer, text;
  for (size_t i = start; i < start + kRowBytes; ++i) {
    if (i < value.size()) {
      std::snprintf(buffer, sizeof buffer, " %02x", value[i]);
      row += buffer;
      text += std::isprint(value[i]) ? char(value[i]) : '.';
    } else {
      // A missing byte takes the three columns of a present one, so the text of a short last row
      // lines up with the rows above. Six bytes leave ten gaps, or 30 spaces.
      row += "   ";
    }
  }
  return row + "  " + text + "\n";
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string format_app(std::string_view app) { return "[" + std::string(app) + "]\n"; }

std::string format_key(std::string_view key, const std::vector<uint8_t>& value) {
  std::string out = "  \"" + std::string(key) + "\" (" + std::to_string(value.size()) +
                    (value.size() == 1 ? " byte)\n" : " bytes)\n");
  // An empty value gets its heading line and no rows.
  for (size_t start = 0; start < value.size(); start += kRowBytes) out += hex_row(value, start);
  return out;
}

// Keeps the first digit of a byte in high until the second arrives; -1 means no byte is begun. For
// "01 ff" it stores 0 * 16 + 1 = 1, skips the space between bytes, then stores 15 * 16 + 15 = 255.
// Blank text succeeds with an empty vector, which differs from the nullopt of a bad one.
std::optional<std::vector<uint8_t>> parse_hex(std::string_view text) {
  std::vector<uint8_t> out;
  int high = -1;
  for (char c : text) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      if (high >= 0) return std::nullopt;  // a byte split by a space
      continue;
    }
    int digit = hex_digit(c);
    if (digit < 0) return std::nullopt;
    if (high < 0) {
      high = digit;
    } else {
      out.push_back(static_cast<uint8_t>(high * 16 + digit));
      high = -1;
    }
  }
  if (high >= 0) return std::nullopt;
  return out;
}

}  // namespace prfedit
