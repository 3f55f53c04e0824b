// The help compiler: help source in, help library bytes out. The tool
// (main.cpp) and the tests both come through here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "res/result.h"

namespace os2::help {

// An error reads "file:line: reason".
res::Result<std::vector<uint8_t>> compile_help_source(const std::string& file, const std::string& text);

}  // namespace os2::help
