// The resource compiler: a resource script in, a resource image out. The
// tool (main.cpp) and the tests both come through here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "res/result.h"
#include "tools/rc/source_loader.h"

namespace os2::rc {

struct RcOptions {
  std::vector<std::string> include_dirs;
  // Headers read for their #define lines before the script, in order.
  std::vector<std::string> headers;
  SourceLoader loader = disk_loader();
};

struct RcOutput {
  std::vector<uint8_t> image;
  std::vector<std::string> dependencies;  // every file read
};

// An error reads "file:line: reason".
res::Result<RcOutput> compile_resource_script(const std::string& script, const RcOptions& options);

}  // namespace os2::rc
