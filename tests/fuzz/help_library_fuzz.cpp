// The help library reader: a damaged library is refused, never trusted;
// every panel of one it accepts can be looked up.
#include <cstdint>

#include "help/help_library.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto library = os2::help::HelpLibrary::from_bytes({data, size});
  if (!library) return 0;
  for (const auto& panel : library->panels()) {
    if (panel.number != 0 && !library->panel(panel.number)) __builtin_trap();
    if (!panel.name.empty() && !library->panel(panel.name)) __builtin_trap();
  }
  return 0;
}
