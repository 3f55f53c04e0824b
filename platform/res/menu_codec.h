// Menu templates in the resource image. A list of items:
//   u16 item count, each item: u8 kind (0 text, 1 separator, 2 submenu),
//   u16 id, u32 style, u32 attribute, str text, and for a submenu its own
//   list of items.
#pragma once

#include <span>
#include <vector>

#include "res/resource_types.h"
#include "res/result.h"

namespace os2::res {

std::vector<uint8_t> encode_menu(const MenuTemplate& menu);
Result<MenuTemplate> decode_menu(std::span<const uint8_t> data);

}  // namespace os2::res
