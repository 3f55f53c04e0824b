// Comparing ASCII names without regard to case, as OS/2 compares file
// names, class names, setup keys and titles; and '*'/'?' patterns over
// them (file dialog filters, the shell's title search).
#pragma once

#include <string>
#include <string_view>

namespace os2::core {

inline char fold_ascii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

inline bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (fold_ascii(a[i]) != fold_ascii(b[i])) return false;
  return true;
}

// The folded form, for use as a key.
inline std::string folded(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = fold_ascii(c);
  return out;
}

// '*' stands for any run of characters, '?' for any one; letters compare
// without regard to case. Linear in practice: one backtrack point.
bool wildcard_match(std::string_view pattern, std::string_view text);

}  // namespace os2::core
