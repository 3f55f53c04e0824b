// What the tools write for the build: a C++ source that embeds a resource
// image in a module under the symbol the layer looks up, and a make-style
// dependency file so that editing an included header or an icon rebuilds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace os2::rc {

std::string embedding_source(const std::vector<uint8_t>& image, const std::string& script);
std::string dependency_file(const std::string& target, const std::vector<std::string>& dependencies);

// Writes through a temporary file and a rename, so a failed build never
// leaves half an output behind. False on failure.
bool write_file(const std::string& path, const std::string& contents);

}  // namespace os2::rc
