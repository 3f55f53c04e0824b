// The text/uri-list a file manager hands over in a drop (and the one we
// offer as a drag source): one URI a line,
// CRLF (or LF) between lines, '#' starting a comment. Only local files
// become paths: file:///path and file://localhost/path, percent-decoded.
// Other schemes, other hosts and malformed escapes are refused.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace os2::desktop {

// The host path of one URI, or nothing when it is refused.
std::optional<std::string> file_uri_path(std::string_view uri);

// The host paths of every accepted line, in order.
std::vector<std::string> parse_uri_list(std::string_view text);
// The same when there are at most `max_paths`; nothing, as soon as one
// more is found, when there are more.
std::optional<std::vector<std::string>> parse_uri_list(std::string_view text, size_t max_paths);

// The list a drag source offers for absolute host paths: file:///path,
// every byte outside the unreserved set and '/' percent-encoded, CRLF
// after each.
std::string make_uri_list(const std::vector<std::string>& host_paths);

}  // namespace os2::desktop
