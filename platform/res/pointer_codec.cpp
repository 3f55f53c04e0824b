/*
 * Packs icon and pointer images into bytes and reads them back in the same field order.
 */
#include "res/pointer_codec.h"

#include "res/codec.h"

namespace os2::res {

std::vector<uint8_t> encode_pointer(const PointerImage& image) {
  ByteWriter out;
  out.u16(image.width);
  out.u16(image.height);
  out.i16(image.hotspot_x);
  out.i16(image.hotspot_y);
  for (uint32_t pixel : image.pixels) out.u32(pixel);
  return out.take();
}

Result<PointerImage> decode_pointer(std::span<const uint8_t> data) {
  return decode_record<PointerImage>(data, "pointer", [](ByteReader& in, PointerImage& p) {
    p.width = in.u16();
    p.height = in.u16();
    p.hotspot_x = in.i16();
    p.hotspot_y = in.i16();
    size_t count = size_t{p.width} * p.height;
    // Dividing the remaining bytes keeps damaged dimensions from causing a huge resize: 32 by 32
    // gives 1024 pixels, which need 4096 bytes still unread.
    if (count > in.remaining() / 4) {
      in.bytes(in.remaining() + 1);  // fails the reader
      return;
    }
    p.pixels.resize(count);
    for (uint32_t& pixel : p.pixels) pixel = in.u32();
  });
}

}  // namespace os2::res
