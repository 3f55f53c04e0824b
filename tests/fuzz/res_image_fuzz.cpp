// The resource image and its decoders: a damaged image or resource is
// refused, never trusted; what is accepted encodes back the same. The
// bytes are read as an image, and as a bare resource of every type.
#include <cstdint>

#include "res/image_reader.h"
#include "res_decoders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> bytes(data, size);
  if (auto image = os2::res::ImageReader::open(bytes)) {
    for (const auto& entry : image->entries()) {
      auto type = static_cast<os2::res::ResourceType>(entry.type);
      os2::fuzz::decodes(type, entry.data);
      if (entry.id > 0xffff) continue;
      auto found = image->find(type, static_cast<uint16_t>(entry.id));
      if (!found || found->data() != entry.data.data()) __builtin_trap();
    }
  }
  for (os2::res::ResourceType type : os2::fuzz::all_types) os2::fuzz::decodes(type, bytes);
  return 0;
}
