// The profile reader: a damaged file is refused as a whole; one it accepts
// writes back as a file that reads the same.
#include <cstdint>

#include "prf/profile_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto profile = os2::decode_profile({data, size});
  if (!profile) return 0;
  auto file = os2::encode_profile(*profile);
  if (!file) __builtin_trap();
  auto again = os2::decode_profile(*file);
  if (!again || !(*again == *profile)) __builtin_trap();
  return 0;
}
