// Giveable shared memory as one process sees it: the blocks this process
// has mapped into the arena, and the operations behind DosAllocSharedMem,
// DosGiveSharedMem, DosGetSharedMem and DosFreeMem. Who may access which
// block is kept in the cross-process registry (shared_registry.h); this
// side maps and unmaps.
#pragma once

#include <cstdint>
#include <vector>

#include "dos/ipc/result.h"
#include "dos/ipc/shared_registry.h"

namespace os2::ipc {

Result<void*> allocate_shared(uint64_t size, uint32_t flags);
APIRET give_shared(void* address, PID pid, uint32_t flags);
APIRET get_shared(void* address, uint32_t flags);
// ERROR_INVALID_ADDRESS when `address` is not the base of a block this
// process may access.
APIRET free_shared(void* address);

// Maps every block granted to this process if `address` lies in the arena
// and is not mapped here yet. Reading a queue element calls this, so an
// address handed over with a block can be followed at once.
void map_granted_blocks_at(uint64_t address);

// For inspection: the blocks the registry knows, after dropping those
// whose holders have all died.
std::vector<BlockRecord> live_shared_blocks();

}  // namespace os2::ipc
