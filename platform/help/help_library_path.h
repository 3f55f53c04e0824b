// Where the help manager finds a help library named without a folder
// ("QUENVALE.HLP"): beside the executable first, then in the folders of
// the HELP environment variable (separated by ':' or ';'). Names compare
// without regard to case, as OS/2 file names do. A name with a folder is
// taken as it is.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace os2::help {

std::optional<std::string> find_help_library(std::string_view name);

// The folder search alone, for tests: the first folder of `folders` that
// holds `name`, compared without regard to case.
std::optional<std::string> find_in_folders(std::string_view name, const std::vector<std::string>& folders);

}  // namespace os2::help
