// Compiles the test resource script, or a script's text, in-process, with
// the layer's headers and the test styles, as the build's qv_add_resources
// would.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "res/image_reader.h"
#include "tools/rc/rc_compiler.h"

namespace os2::res::test {

inline rc::RcOptions test_script_options() {
  rc::RcOptions options;
  options.include_dirs.push_back(QV_LAYER_INCLUDE_DIR);
  std::vector<std::string> headers;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(QV_LAYER_INCLUDE_DIR) + "/os2"))
    headers.push_back(entry.path().string());
  std::sort(headers.begin(), headers.end());
  headers.push_back(std::string(QV_TEST_RES_DIR) + "/test_styles.h");
  options.headers = headers;
  return options;
}

// Compiles `script` as main.rc with the same headers; the files it names
// are read from disk.
inline res::Result<rc::RcOutput> compile_script_text(const std::string& script) {
  rc::RcOptions options = test_script_options();
  options.loader = [script, disk = rc::disk_loader()](const std::string& path) {
    return path == "main.rc" ? std::optional(script) : disk(path);
  };
  return rc::compile_resource_script("main.rc", options);
}

inline std::vector<uint8_t> compile_test_script() {
  auto out = rc::compile_resource_script(std::string(QV_TEST_RES_DIR) + "/test.rc", test_script_options());
  EXPECT_TRUE(out.ok()) << (out.ok() ? "" : out.error());
  return out.ok() ? out->image : std::vector<uint8_t>{};
}

}  // namespace os2::res::test
