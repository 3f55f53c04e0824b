// Icons and pointers in the resource image, already decoded from their
// source pixmap by the compiler:
//   u16 width, u16 height, i16 hotspot x, i16 hotspot y,
//   width * height u32 pixels (0xAARRGGBB), rows from the top.
#pragma once

#include <span>
#include <vector>

#include "res/resource_types.h"
#include "res/result.h"

namespace os2::res {

std::vector<uint8_t> encode_pointer(const PointerImage& image);
Result<PointerImage> decode_pointer(std::span<const uint8_t> data);

}  // namespace os2::res
