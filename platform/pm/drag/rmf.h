// Rendering mechanism and format strings: what a drag item offers, as a
// list of <mechanism,format> pairs and (mechanisms)x(formats) products,
// separated by commas, e.g. "<DRM_OS2FILE,DRF_TEXT>,(DRM_PRINT)x(DRF_TEXT)".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace os2::pm::drag {

// One entry of the string: a <mechanism,format> pair is a product of one
// mechanism and one format. Products are kept as their two lists: expanded,
// a long string would grow with the square of its length.
struct RenderingEntry {
  std::vector<std::string> mechanisms;
  std::vector<std::string> formats;
  bool operator==(const RenderingEntry&) const = default;
};

// Every entry of the string, in order; nothing when the string is
// malformed.
std::optional<std::vector<RenderingEntry>> parse_rmf(std::string_view rmf);

// Whether an entry offers the mechanism (any, when null) with the format
// (any, when null).
bool offers(const std::vector<RenderingEntry>& entries, const char* mechanism, const char* format);

}  // namespace os2::pm::drag
