// The resource compiler as the fuzz targets and their seeds run it: the
// script is main.rc, in memory, with the layer's #define lines (read from
// disk once) and one small pixmap for every .pix name. Nothing else can be
// read, so no script makes the fuzzer open a file.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/rc/rc_compiler.h"

namespace os2::fuzz {

// The directives of every layer header (but #include) as one header: what
// a script can use of them, without the cost of reading their C each run.
inline const std::string& layer_defines() {
  static const std::string defines = [] {
    std::string out;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(QV_LAYER_INCLUDE_DIR) + "/os2")) {
      std::ifstream in(entry.path());
      bool continued = false;
      for (std::string line; std::getline(in, line);) {
        bool directive = continued || (line.starts_with("#") && !line.starts_with("#include"));
        if (directive) out += line + "\n";
        continued = directive && line.ends_with("\\");
      }
    }
    return out;
  }();
  return defines;
}

inline res::Result<rc::RcOutput> compile_script(const std::string& script) {
  static const char* const pixmap = "QVPIXMAP\nsize 2 2\nhotspot 1 0\ncolours\n. none\n# 102030\npixels\n.#\n#.\n";
  rc::RcOptions options;
  options.headers = {"os2/layer.h"};
  options.loader = [&script](const std::string& path) -> std::optional<std::string> {
    if (path == "main.rc") return script;
    if (path == "os2/layer.h") return layer_defines();
    if (path.ends_with(".pix")) return std::string(pixmap);
    return std::nullopt;
  };
  return rc::compile_resource_script("main.rc", options);
}

}  // namespace os2::fuzz
