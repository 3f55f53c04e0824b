// The last error of the calling thread, as WinGetLastError reports it.
#pragma once

#include <cstdint>

namespace os2 {
void set_last_error(uint32_t code);
uint32_t last_error();
}  // namespace os2
