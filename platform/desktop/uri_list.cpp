// See uri_list.h.
#include "desktop/uri_list.h"

#include <cstdint>

namespace os2::desktop {

namespace {

// Gives the value of one hex digit in either case: '7' is 7, 'b' and 'B' are 11. Other characters
// give -1, which percent_decode() takes as a broken escape.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes %XX escapes. A NUL byte cannot be part of a host path, so one,
// escaped or not, refuses the URI, as does a broken escape.
std::optional<std::string> percent_decode(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\0') return std::nullopt;
    if (s[i] != '%') {
      out += s[i];
      continue;
    }
    // Both digits must lie inside the string: "%4" has size 2, so 0 + 2 >= 2 refuses it, while
    // "%41" passes.
    if (i + 2 >= s.size()) return std::nullopt;
    int hi = hex_value(s[i + 1]), lo = hex_value(s[i + 2]);
    if (hi < 0 || lo < 0 || (hi == 0 && lo == 0)) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
    // With the loop's own ++i this skips the whole escape, so decoded output is not decoded again:
    // "%2541" becomes "%41", not "A".
    i += 2;
  }
  return out;
}

// Folds ASCII letters of `s` only, so `prefix` must be given in lower case.
bool starts_with_nocase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> file_uri_path(std::string_view uri) {
  constexpr std::string_view kScheme = "file://";
  if (!starts_with_nocase(uri, kScheme)) return std::nullopt;
  std::string_view rest = uri.substr(kScheme.size());
  // The slash stays, as the path begins with it: "localhost/a" leaves "/a".
  if (starts_with_nocase(rest, "localhost/")) rest.remove_prefix(std::string_view("localhost").size());
  if (rest.empty() || rest.front() != '/') return std::nullopt;  // another host, or no path
  // A query or fragment has no meaning for a file on this host.
  if (rest.find_first_of("?#") != std::string_view::npos) return std::nullopt;
  // Decoding comes after the check for '?' and '#', so an escaped "%3F" still becomes a '?' in the
  // file name.
  auto path = percent_decode(rest);
  if (!path || path->empty()) return std::nullopt;
  return path;
}

// The list cannot reach SIZE_MAX paths, so the optional holds a value and can be dereferenced
// unchecked.
std::vector<std::string> parse_uri_list(std::string_view text) { return *parse_uri_list(text, SIZE_MAX); }

std::optional<std::vector<std::string>> parse_uri_list(std::string_view text, size_t max_paths) {
  std::vector<std::string> paths;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    if (auto path = file_uri_path(line)) {
      // Only accepted paths count towards the bound, not comments or refused URIs. With max_paths
      // 2, the third accepted path gives up the whole list.
      if (paths.size() == max_paths) return std::nullopt;
      paths.push_back(std::move(*path));
    }
  }
  return paths;
}

std::string make_uri_list(const std::vector<std::string>& host_paths) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const std::string& path : host_paths) {
    out += "file://";
    // Unsigned, so that a byte from 0x80 up gives c >> 4 between 8 and 15, not a negative index
    // into kHex.
    for (unsigned char c : path) {
      bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                   c == '.' || c == '_' || c == '~' || c == '/';
      if (plain) {
        out += static_cast<char>(c);
      } else {
        out += '%';
        out += kHex[c >> 4];
        out += kHex[c & 15];
      }
    }
    out += "\r\n";
  }
  return out;
}

}  // namespace os2::desktop
