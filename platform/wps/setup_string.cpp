// Setup-string parsing; see setup_string.h.
#include "wps/setup_string.h"

#include "core/text_fold.h"

namespace os2::wps {

namespace {

// The end of the part that starts at `pos`: the first ";" not escaped by "^".
size_t part_end(std::string_view setup, size_t pos) {
  while (pos < setup.size() && setup[pos] != ';') pos += (setup[pos] == '^') ? 2 : 1;
  // A "^" at the very end moves pos past the text: for "a^" it goes from 1 to 3, and this brings
  // it back to 2.
  return pos < setup.size() ? pos : setup.size();
}

std::string unescape(std::string_view raw) {
  std::string out;
  for (size_t i = 0; i < raw.size(); ++i) {
    // A "^" with nothing after it is kept, so "a^" stays "a^" while "a^;b" becomes "a;b".
    if (raw[i] == '^' && i + 1 < raw.size()) ++i;
    out.push_back(raw[i]);
  }
  return out;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> parse_setup_string(std::string_view setup) {
  std::vector<std::pair<std::string, std::string>> pairs;
  size_t pos = 0;
  while (pos < setup.size()) {
    size_t end = part_end(setup, pos);
    // The part stays escaped until it is split off; unescaping first would turn "^;" into a
    // separator.
    std::string_view raw = setup.substr(pos, end - pos);
    pos = end + 1;
    if (raw.empty()) continue;
    size_t eq = raw.find('=');  // keys hold no "=", so the first one splits
    if (eq == std::string_view::npos)
      pairs.emplace_back(unescape(raw), std::string());
    else
      pairs.emplace_back(unescape(raw.substr(0, eq)), unescape(raw.substr(eq + 1)));
  }
  return pairs;
}

std::optional<std::string> find_setup_value(std::string_view setup, std::string_view key) {
  // The parsed vector is a temporary that lives until the loop ends, so the value can be moved out
  // of it.
  for (auto& [k, v] : parse_setup_string(setup))
    if (core::equal_ignoring_case(k, key)) return std::move(v);
  return std::nullopt;
}

std::string escape_setup_value(std::string_view value) {
  std::string out;
  for (char c : value) {
    // "=" needs no escape in a value, because only the first one in a part splits it.
    if (c == ';' || c == '^') out.push_back('^');
    out.push_back(c);
  }
  return out;
}

}  // namespace os2::wps
