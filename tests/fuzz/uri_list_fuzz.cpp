// The text/uri-list of a drop: any text parses; every path it gives is an
// absolute local path without a NUL; a list bounded at a random number of
// paths is refused exactly when it holds more, and is otherwise the whole
// list.
#include <cstdint>
#include <string_view>

#include "desktop/uri_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  size_t bound = data[0];
  std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  auto paths = os2::desktop::parse_uri_list(text);
  for (const std::string& path : paths)
    if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos) __builtin_trap();
  auto bounded = os2::desktop::parse_uri_list(text, bound);
  if (bounded.has_value() != (paths.size() <= bound)) __builtin_trap();
  if (bounded && *bounded != paths) __builtin_trap();
  return 0;
}
