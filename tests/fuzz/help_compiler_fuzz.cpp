// The help compiler, from help source to library: any source either fails
// with "main.ipf:line: reason" or gives a library the help manager opens,
// with every panel found again by its number and its name.
#include <cstdint>
#include <string>

#include "help/help_library.h"
#include "tools/hc/hc_compiler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto out = os2::help::compile_help_source("main.ipf", std::string(reinterpret_cast<const char*>(data), size));
  if (!out) {
    if (out.error().empty()) __builtin_trap();
    return 0;
  }
  auto library = os2::help::HelpLibrary::from_bytes(*out);
  if (!library) __builtin_trap();
  for (const auto& panel : library->panels()) {
    if (panel.number != 0 && !library->panel(panel.number)) __builtin_trap();
    if (!panel.name.empty() && !library->panel(panel.name)) __builtin_trap();
  }
  return 0;
}
