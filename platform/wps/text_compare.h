// Case-insensitive comparison of ASCII names (class names, setup keys,
// OS/2 path components), as the shell compares them.
#pragma once

#include <string>
#include <string_view>

namespace os2::wps {

inline char fold_ascii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

inline bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (fold_ascii(a[i]) != fold_ascii(b[i])) return false;
  return true;
}

// The folded form, for use as a map key.
inline std::string folded(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = fold_ascii(c);
  return out;
}

}  // namespace os2::wps
