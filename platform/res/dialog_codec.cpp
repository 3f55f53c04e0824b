/*
 * Writes a dialog as a tree of items, parent before children, and rebuilds it by the same
 * recursion. The writer and reader must visit the fields in the same order, as the bytes carry no
 * field tags. Damage found at any level marks the shared reader as failed, and decode_record then
 * refuses the whole dialog.
 */
#include "res/dialog_codec.h"

#include "res/codec.h"

namespace os2::res {
namespace {

// The smallest item: an atom, two empty strings, the id, four
// coordinates, style, frame flags and the two counts.
constexpr size_t min_item_size = 4 + 2 + 2 + 2 + 4 * 2 + 4 + 4 + 2 + 2;

void write_item(ByteWriter& out, const DialogItem& item) {
  out.u32(item.class_atom);
  out.str(item.class_name);
  out.str(item.text);
  out.u16(item.id);
  for (int16_t v : {item.x, item.y, item.cx, item.cy}) out.i16(v);
  out.u32(item.style);
  out.u32(item.frame_flags);
  out.u16(static_cast<uint16_t>(item.pres_params.size()));
  for (const PresParam& pp : item.pres_params) {
    out.u32(pp.id);
    out.u16(static_cast<uint16_t>(pp.value.size()));
    out.bytes(pp.value);
  }
  out.u16(static_cast<uint16_t>(item.children.size()));
  for (const DialogItem& child : item.children) write_item(out, child);
}

// The root has depth 0, and each level of children adds one.
void read_item(ByteReader& in, DialogItem& item, int depth) {
  item.class_atom = in.u32();
  item.class_name = in.str();
  item.text = in.str();
  item.id = in.u16();
  for (int16_t* v : {&item.x, &item.y, &item.cx, &item.cy}) *v = in.i16();
  item.style = in.u32();
  item.frame_flags = in.u32();
  // A parameter takes at least 6 bytes: a u32 id and a u16 size with an empty value.
  size_t pp_count = in.count16(6);
  for (size_t i = 0; i < pp_count && !in.failed(); ++i) {
    PresParam pp;
    pp.id = in.u32();
    auto value = in.bytes(in.u16());
    pp.value.assign(value.begin(), value.end());
    item.pres_params.push_back(std::move(pp));
  }
  // An item takes at least 30 bytes, so 3 children need 90 bytes left.
  size_t child_count = in.count16(min_item_size);
  // Bounds the recursion, so nested data cannot exhaust the stack. An item at the limit is
  // accepted as long as it has no children.
  if (child_count > 0 && depth >= max_dialog_depth) {
    in.bytes(in.remaining() + 1);  // fails the reader
    return;
  }
  item.children.resize(child_count);
  for (DialogItem& child : item.children) {
    // The children were created in advance; stopping here leaves the rest unread.
    if (in.failed()) break;
    read_item(in, child, depth + 1);
  }
}

}  // namespace

std::vector<uint8_t> encode_dialog(const DialogTemplate& dialog) {
  ByteWriter out;
  write_item(out, dialog.root);
  return out.take();
}

Result<DialogTemplate> decode_dialog(std::span<const uint8_t> data) {
  return decode_record<DialogTemplate>(data, "dialog",
                                       [](ByteReader& in, DialogTemplate& d) { read_item(in, d.root, 0); });
}

}  // namespace os2::res
