// Help tables and help subtables in the resource image.
//   help table:    u16 item count, each item: u16 window id, u16 subtable id,
//                  u16 extended help panel
//   help subtable: u16 words per item (at least 2), u16 item count, then
//                  per item that many u16 words: control id, panel, extras
#pragma once

#include <span>
#include <vector>

#include "res/resource_types.h"
#include "res/result.h"

namespace os2::res {

std::vector<uint8_t> encode_help_table(const HelpTable& table);
Result<HelpTable> decode_help_table(std::span<const uint8_t> data);

std::vector<uint8_t> encode_help_subtable(const HelpSubtable& table);
Result<HelpSubtable> decode_help_subtable(std::span<const uint8_t> data);

}  // namespace os2::res
