/*
 * Writes menus as counted lists in which a submenu's own list directly follows its text, and reads
 * them back by the same recursion. The kind byte alone tells the reader whether a nested list
 * comes next.
 */
#include "res/menu_codec.h"

#include "res/codec.h"

namespace os2::res {
namespace {

// The smallest item: kind, id, style, attribute and an empty text.
constexpr size_t min_item_size = 1 + 2 + 4 + 4 + 2;

void write_items(ByteWriter& out, const std::vector<MenuItem>& items) {
  out.u16(static_cast<uint16_t>(items.size()));
  for (const MenuItem& item : items) {
    out.u8(static_cast<uint8_t>(item.kind));
    out.u16(item.id);
    out.u32(item.style);
    out.u32(item.attribute);
    out.str(item.text);
    // An empty submenu still writes its count of 0, which the reader expects.
    if (item.kind == MenuItemKind::Submenu) write_items(out, item.items);
  }
}

void read_items(ByteReader& in, std::vector<MenuItem>& items, int depth) {
  // An item takes at least 13 bytes, so 30 bytes left admit 2 items at most.
  size_t count = in.count16(min_item_size);
  for (size_t i = 0; i < count && !in.failed(); ++i) {
    MenuItem item;
    uint8_t kind = in.u8();
    // The kind is checked before the cast to the enum. The depth limit bounds the recursion, and
    // being tested per item it still lets an empty list through at the limit.
    if (kind > static_cast<uint8_t>(MenuItemKind::Submenu) || depth >= max_menu_depth) {
      in.bytes(in.remaining() + 1);  // fails the reader
      return;
    }
    item.kind = static_cast<MenuItemKind>(kind);
    item.id = in.u16();
    item.style = in.u32();
    item.attribute = in.u32();
    item.text = in.str();
    if (item.kind == MenuItemKind::Submenu) read_items(in, item.items, depth + 1);
    items.push_back(std::move(item));
  }
}

}  // namespace

std::vector<uint8_t> encode_menu(const MenuTemplate& menu) {
  ByteWriter out;
  write_items(out, menu.items);
  return out.take();
}

Result<MenuTemplate> decode_menu(std::span<const uint8_t> data) {
  return decode_record<MenuTemplate>(data, "menu", [](ByteReader& in, MenuTemplate& m) { read_items(in, m.items, 0); });
}

}  // namespace os2::res
