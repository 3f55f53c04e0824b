// A test stand-in for PrfCloseProfile: the configuration code in this test
// binary calls it, and it calls the layer's own after optionally spoiling
// the file. Symbols of the executable come first, so only this binary sees
// the stand-in.
#include "close_failure.h"

#include <dlfcn.h>

#include <fstream>

#include "os2.h"

namespace config_test {
namespace {
std::filesystem::path spoil;
}
void SpoilProfileBeforeClose(const std::filesystem::path& file) { spoil = file; }
}  // namespace config_test

extern "C" BOOL APIENTRY PrfCloseProfile(HINI hini) {
  using CloseFn = BOOL (*)(HINI);
  static CloseFn real = (CloseFn)dlsym(RTLD_NEXT, "PrfCloseProfile");
  if (!config_test::spoil.empty()) {
    std::ofstream out(config_test::spoil, std::ios::binary | std::ios::trunc);
    out << "not a profile";
  }
  return real(hini);
}
