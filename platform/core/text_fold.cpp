// See text_fold.h.
#include "core/text_fold.h"

namespace os2::core {

bool wildcard_match(std::string_view pattern, std::string_view text) {
  // Greedy, with the last '*' seen as the one backtrack point.
  size_t p = 0, t = 0, star = std::string_view::npos, resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = ++p;
      resume = t;
    } else if (p < pattern.size() && (pattern[p] == '?' || fold_ascii(pattern[p]) == fold_ascii(text[t]))) {
      ++p, ++t;
    } else if (star != std::string_view::npos) {
      p = star;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace os2::core
