// Every resource decoder by image type, with the check that what a decoder
// accepts encodes back to the very same bytes.
#pragma once

#include <span>
#include <vector>

#include "res/accel_codec.h"
#include "res/dialog_codec.h"
#include "res/help_table_codec.h"
#include "res/menu_codec.h"
#include "res/pointer_codec.h"

namespace os2::fuzz {

template <typename Decode, typename Encode>
bool round_trips(std::span<const uint8_t> data, Decode decode, Encode encode) {
  auto record = decode(data);
  if (!record) return false;
  std::vector<uint8_t> again = encode(*record);
  if (!std::equal(again.begin(), again.end(), data.begin(), data.end())) __builtin_trap();
  return true;
}

// Whether the data decodes as a resource of `type`; traps when it decodes
// but does not encode back the same.
inline bool decodes(res::ResourceType type, std::span<const uint8_t> data) {
  using res::ResourceType;
  switch (type) {
    case ResourceType::Dialog: return round_trips(data, res::decode_dialog, res::encode_dialog);
    case ResourceType::Menu: return round_trips(data, res::decode_menu, res::encode_menu);
    case ResourceType::AccelTable: return round_trips(data, res::decode_accel_table, res::encode_accel_table);
    case ResourceType::HelpTable: return round_trips(data, res::decode_help_table, res::encode_help_table);
    case ResourceType::HelpSubtable: return round_trips(data, res::decode_help_subtable, res::encode_help_subtable);
    case ResourceType::Pointer: return round_trips(data, res::decode_pointer, res::encode_pointer);
  }
  return false;
}

inline constexpr res::ResourceType all_types[] = {res::ResourceType::Pointer,    res::ResourceType::Menu,
                                                  res::ResourceType::Dialog,     res::ResourceType::AccelTable,
                                                  res::ResourceType::HelpTable, res::ResourceType::HelpSubtable};

}  // namespace os2::fuzz
