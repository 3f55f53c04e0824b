// The text/uri-list of a drop: any text parses; every path it gives is an
// absolute local path without a NUL.
#include <cstdint>
#include <string_view>

#include "desktop/x11/uri_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const std::string& path : os2::desktop::x11::parse_uri_list(text))
    if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos) __builtin_trap();
  return 0;
}
