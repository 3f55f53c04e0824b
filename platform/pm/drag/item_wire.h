// Drag items on their way between processes of the layer: a drag that
// leaves a process (DrgDrag over another process's window) carries its
// items as bytes, and the receiving process rebuilds DRAGITEMs with the
// same item ids, types, rendering strings and names. The bytes come from
// another program and are checked as untrusted input.
//
// Layout, integers little-endian: "OS2DRAG1", u16 operation, u16 count,
// then per item u32 item id, u16 fsControl, u16 fsSupportedOps, i16
// cxOffset, i16 cyOffset, and five strings (type, rendering string,
// container, source and target names), each a u16 length and its bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace os2::pm::drag {

struct WireItem {
  uint32_t item_id = 0;
  uint16_t control = 0;
  uint16_t supported_ops = 0;
  int16_t cx_offset = 0;
  int16_t cy_offset = 0;
  std::string type, rmf, container, source, target;
  bool operator==(const WireItem&) const = default;
};

struct WireDrag {
  uint16_t operation = 0;
  std::vector<WireItem> items;
  bool operator==(const WireDrag&) const = default;
};

// A string longer than this, or with a NUL in it, is refused on either side.
inline constexpr size_t kWireStringMax = 1024;

// Nothing when an item's string does not fit the layout.
std::optional<std::string> serialize_drag(const WireDrag& drag);
// Nothing unless the bytes are exactly one well-formed drag.
std::optional<WireDrag> parse_drag(std::string_view bytes);

}  // namespace os2::pm::drag
