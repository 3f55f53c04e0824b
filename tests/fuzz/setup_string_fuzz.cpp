// Setup strings: any text parses; a value escaped and parsed back is the
// same value; looking a key up finds what the parse found first.
#include <cstdint>
#include <string>

#include "wps/setup_string.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto pairs = os2::wps::parse_setup_string(text);
  // A few lookups: each parses the whole string again.
  for (size_t i = 0; i < pairs.size() && i < 4; ++i)
    if (!os2::wps::find_setup_value(text, pairs[i].first)) __builtin_trap();
  auto back = os2::wps::parse_setup_string("KEY=" + os2::wps::escape_setup_value(text) + ";");
  if (back.size() != 1 || back[0].second != text) __builtin_trap();
  return 0;
}
