// How the compiler reads its input files: from disk in the tool, from a
// table of strings in tests. Include names are found beside the including
// file first, then along the include directories.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace os2::rc {

using SourceLoader = std::function<std::optional<std::string>(const std::string& path)>;

SourceLoader disk_loader();

// The path of an included file, or nothing if no candidate can be read.
// including_file is empty for <name>, which skips the includer's folder.
std::optional<std::string> resolve_include(const std::string& name, const std::string& including_file,
                                           const std::vector<std::string>& include_dirs, const SourceLoader& loader);

std::string directory_of(const std::string& path);

}  // namespace os2::rc
