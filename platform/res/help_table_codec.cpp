/*
 * Encodes and decodes help tables, whose items have a fixed size, and help subtables, whose items
 * have a width stored in front of them. That width must be known before the item count can be
 * checked against the remaining bytes.
 */
#include "res/help_table_codec.h"

#include "res/codec.h"

namespace os2::res {

std::vector<uint8_t> encode_help_table(const HelpTable& table) {
  ByteWriter out;
  out.u16(static_cast<uint16_t>(table.items.size()));
  for (const HelpTableItem& item : table.items) {
    out.u16(item.window_id);
    out.u16(item.subtable_id);
    out.u16(item.extended_panel);
  }
  return out.take();
}

Result<HelpTable> decode_help_table(std::span<const uint8_t> data) {
  return decode_record<HelpTable>(data, "help table", [](ByteReader& in, HelpTable& t) {
    t.items.resize(in.count16(6));
    for (HelpTableItem& item : t.items) item = {in.u16(), in.u16(), in.u16()};
  });
}

std::vector<uint8_t> encode_help_subtable(const HelpSubtable& table) {
  ByteWriter out;
  out.u16(table.words_per_item);
  out.u16(static_cast<uint16_t>(table.items.size()));
  for (const HelpSubItem& item : table.items) {
    out.u16(item.control_id);
    out.u16(item.panel);
    // The decoder relies on the stored width, so each item needs exactly words_per_item - 2 extras
    // to be read back correctly.
    for (uint16_t word : item.extra) out.u16(word);
  }
  return out.take();
}

Result<HelpSubtable> decode_help_subtable(std::span<const uint8_t> data) {
  return decode_record<HelpSubtable>(data, "help subtable", [](ByteReader& in, HelpSubtable& t) {
    t.words_per_item = in.u16();
    // Control id and panel already take two words. A width of 0 would also switch off the size
    // check in count16.
    if (t.words_per_item < 2) {
      in.bytes(in.remaining() + 1);  // fails the reader
      return;
    }
    // Widths are in words, sizes in bytes: 4 words make 8 bytes per item.
    t.items.resize(in.count16(2u * t.words_per_item));
    for (HelpSubItem& item : t.items) {
      item.control_id = in.u16();
      item.panel = in.u16();
      for (int i = 2; i < t.words_per_item; ++i) item.extra.push_back(in.u16());
    }
  });
}

}  // namespace os2::res
