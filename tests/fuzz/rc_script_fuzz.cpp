// The resource compiler, from script text to image: any script either
// fails with "main.rc:line: reason" or gives an image whose every resource
// the layer's readers accept.
#include <cstdint>
#include <string>

#include "rc_fuzz_script.h"
#include "res/image_reader.h"
#include "res_decoders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto out = os2::fuzz::compile_script(std::string(reinterpret_cast<const char*>(data), size));
  if (!out) {
    if (out.error().empty()) __builtin_trap();
    return 0;
  }
  auto image = os2::res::ImageReader::open(out->image);
  if (!image) __builtin_trap();
  for (const auto& entry : image->entries())
    if (!os2::fuzz::decodes(static_cast<os2::res::ResourceType>(entry.type), entry.data)) __builtin_trap();
  return 0;
}
