// A small JSON reader for what sway's IPC answers (its tree and events):
// the whole text into a tree of values. Numbers are doubles, which holds
// every id and coordinate sway sends exactly.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace os2::desktop::wayland {

struct Json {
  enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject } kind = Kind::kNull;
  double number = 0;  // also 1 or 0 for a bool
  std::string text;
  std::vector<Json> items;
  std::map<std::string, Json, std::less<>> fields;

  // A field of an object, null when it has none of that name.
  const Json* field(std::string_view name) const;
  // A field's value, 0 / "" / false when it is missing or of another kind.
  int64_t integer(std::string_view name) const;
  std::string string(std::string_view name) const;
  bool flag(std::string_view name) const;
};

// Nothing when `text` is not one JSON value (trailing space allowed).
std::optional<Json> parse_json(std::string_view text);

}  // namespace os2::desktop::wayland
