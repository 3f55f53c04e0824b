/*
 * Builds byte strings for profile values and spells them in hex.
 */
#include "profile_bytes.h"

#include <cstdio>

namespace qv_e2e {

std::string hex_of(const std::string& bytes) {
  std::string out;
  char buf[4];
  // Unsigned, so 0xff prints as ff, not ffffffff.
  for (unsigned char c : bytes) {
    std::snprintf(buf, sizeof buf, "%02x", c);
    out += buf;
  }
  return out;
}

std::string multi_string(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& s : items) out += s + '\0';
  return out + '\0';
}

std::string le32(uint32_t value) {
  std::string out(4, '\0');
  // Lowest byte first: 300 becomes 2c 01 00 00.
  for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((value >> (8 * i)) & 0xff);
  return out;
}

}  // namespace qv_e2e
