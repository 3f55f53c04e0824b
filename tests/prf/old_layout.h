// A profile in the first layout (signature "PRF" 0x1A, no checksum), as
// files written before the checksum came look:
//   [A] k = 01 02      [B] k = 03
// Offsets: header 0-15, application "A" at 16, its key at 34, application
// "B" at 50, its key at 68, 83 bytes in all.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace os2_test {

inline std::vector<uint8_t> old_layout_profile() {
  std::vector<uint8_t> out;
  auto u32 = [&](uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(value >> (8 * i)));
  };
  auto raw = [&](std::initializer_list<uint8_t> bytes) { out.insert(out.end(), bytes); };
  u32(0x1a465250), u32(83), u32(16), u32(2);
  u32(50), u32(34), u32(1), u32(2), raw({'A', 0});
  u32(0), u32(2), u32(2), raw({'k', 0, 1, 2});
  u32(0), u32(68), u32(1), u32(2), raw({'B', 0});
  u32(0), u32(2), u32(1), raw({'k', 0, 3});
  return out;
}

}  // namespace os2_test
