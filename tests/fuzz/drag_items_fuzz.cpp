// Drag items from another process of the layer (the bytes of an XDND
// drag's application/x-os2-dragitems): any bytes parse or are refused
// without a fault, and what parses writes back to the same bytes.
#include <cstdint>
#include <string_view>

#include "pm/drag/item_wire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto drag = os2::pm::drag::parse_drag(bytes);
  if (!drag) return 0;
  auto written = os2::pm::drag::serialize_drag(*drag);
  if (!written || *written != bytes) __builtin_trap();
  return 0;
}
