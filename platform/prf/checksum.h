// CRC-32 (the reflected 0xEDB88320 polynomial, as in zip and PNG), which
// the profile layout uses to notice a changed byte anywhere in a file.
#pragma once

#include <cstdint>
#include <span>

namespace os2 {

uint32_t crc32(std::span<const uint8_t> bytes);

}  // namespace os2
