// Memory private to the process (DosAllocMem): anonymous pages anywhere
// outside the shared arena, remembered so DosFreeMem can tell them from
// shared blocks and reject addresses that are not a block's base.
#pragma once

#include <cstdint>

#include "dos/ipc/result.h"

namespace os2::ipc {

Result<void*> allocate_private(uint64_t size, uint32_t flags);
// ERROR_INVALID_ADDRESS when `address` is not the base of a private block.
APIRET free_private(void* address);

}  // namespace os2::ipc
