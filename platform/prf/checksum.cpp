// See checksum.h.
#include "prf/checksum.h"

#include <array>

namespace os2 {

namespace {

// Runs the eight bit steps for each byte value at compile time, so that crc32 folds in a byte with
// one lookup.
constexpr std::array<uint32_t, 256> make_table() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kTable = make_table();

}  // namespace

uint32_t crc32(std::span<const uint8_t> bytes) {
  // From 0, leading zero bytes would leave c at 0 and go unnoticed.
  uint32_t c = 0xffffffffu;
  for (uint8_t byte : bytes) c = kTable[(c ^ byte) & 0xff] ^ (c >> 8);
  return c ^ 0xffffffffu;
}

}  // namespace os2
