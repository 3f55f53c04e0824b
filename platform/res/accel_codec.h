// Accelerator tables in the resource image:
//   u16 entry count, each entry: u16 flags (accel_flag bits), u16 key,
//   u16 command.
#pragma once

#include <span>
#include <vector>

#include "res/resource_types.h"
#include "res/result.h"

namespace os2::res {

std::vector<uint8_t> encode_accel_table(const AccelTable& table);
Result<AccelTable> decode_accel_table(std::span<const uint8_t> data);

}  // namespace os2::res
