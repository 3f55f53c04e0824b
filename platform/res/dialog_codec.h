// Dialog templates in the resource image. One item, recursively:
//   u32 class atom, str class name, str text, u16 id,
//   i16 x, i16 y, i16 cx, i16 cy, u32 style, u32 frame flags,
//   u16 presentation parameter count, each: u32 id, u16 size, size bytes,
//   u16 child count, each child an item.
// (str: u16 length, then the bytes without a terminating zero.)
#pragma once

#include <span>
#include <vector>

#include "res/resource_types.h"
#include "res/result.h"

namespace os2::res {

std::vector<uint8_t> encode_dialog(const DialogTemplate& dialog);
Result<DialogTemplate> decode_dialog(std::span<const uint8_t> data);

}  // namespace os2::res
