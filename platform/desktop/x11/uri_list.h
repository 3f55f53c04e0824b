// The text/uri-list a file manager hands over in a drop: one URI a line,
// CRLF (or LF) between lines, '#' starting a comment. Only local files
// become paths: file:///path and file://localhost/path, percent-decoded.
// Other schemes, other hosts and malformed escapes are refused.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace os2::desktop::x11 {

// The host path of one URI, or nothing when it is refused.
std::optional<std::string> file_uri_path(std::string_view uri);

// The host paths of every accepted line, in order.
std::vector<std::string> parse_uri_list(std::string_view text);

}  // namespace os2::desktop::x11
