// Rendering mechanism and format strings: what a drag item offers, as a
// list of <mechanism,format> pairs and (mechanisms)x(formats) products,
// separated by commas, e.g. "<DRM_OS2FILE,DRF_TEXT>,(DRM_PRINT)x(DRF_TEXT)".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace os2::pm::drag {

struct RenderingPair {
  std::string mechanism;
  std::string format;
  bool operator==(const RenderingPair&) const = default;
};

// Every pair the string offers, products expanded, in order; nothing when
// the string is malformed.
std::optional<std::vector<RenderingPair>> parse_rmf(std::string_view rmf);

// Whether a pair offers the mechanism (any, when null) with the format
// (any, when null).
bool offers(const std::vector<RenderingPair>& pairs, const char* mechanism, const char* format);

}  // namespace os2::pm::drag
