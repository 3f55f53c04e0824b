/*
 * Turns accelerator tables into resource bytes and back, with decode_record refusing data that
 * runs short or is left over.
 */
#include "res/accel_codec.h"

#include "res/codec.h"

namespace os2::res {

std::vector<uint8_t> encode_accel_table(const AccelTable& table) {
  ByteWriter out;
  out.u16(static_cast<uint16_t>(table.entries.size()));
  for (const AccelEntry& e : table.entries) {
    out.u16(e.flags);
    out.u16(e.key);
    out.u16(e.command);
  }
  return out.take();
}

Result<AccelTable> decode_accel_table(std::span<const uint8_t> data) {
  return decode_record<AccelTable>(data, "accelerator table", [](ByteReader& in, AccelTable& t) {
    t.entries.resize(in.count16(6));
    // Reads inside braces run left to right, so the three values come out in stored order.
    for (AccelEntry& e : t.entries) e = {in.u16(), in.u16(), in.u16()};
  });
}

}  // namespace os2::res
