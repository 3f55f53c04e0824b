// Giveable shared memory as one process sees it: the blocks this process
// has mapped into the arena, and the operations behind DosAllocSharedMem,
// DosGiveSharedMem, DosGetSharedMem and DosFreeMem. Who may access which
// block is kept in the cross-process registry (shared_registry.h); this
// side maps and unmaps.
//
// Within a process, every thread that received a block (allocated it, took
// it with DosGetSharedMem, or read a queue element that brought it as a
// given block) holds a use of it, and the block leaves the process only
// when the last of them frees it: one thread's DosFreeMem never pulls the
// pages from under another thread that received the same block.
//
// A small block freed by its last holder anywhere stays mapped in that
// process, recorded as cached, and serves its next allocation of the same
// size and flags: the common call (allocate, give, free) then needs no new
// backing file and no new mapping. One that a receiver still holds when
// its allocator frees it (a server lets go just after it answers) is kept
// the same way, its pages out of the allocator's reach, and serves once
// every receiver has let go.
//
// A received block freed while its giver still holds it stays mapped in the
// receiver too, with its pages made inaccessible and no access recorded, so
// that the next time the same block is given and delivered it only becomes
// accessible again: a stray use of the address in between still faults.
#pragma once

#include <cstdint>
#include <vector>

#include "dos/ipc/result.h"
#include "dos/ipc/shared_registry.h"

namespace os2::ipc {

Result<void*> allocate_shared(uint64_t size, uint32_t flags);
APIRET give_shared(void* address, PID pid, uint32_t flags);
// `address` must be a block's base.
APIRET get_shared(void* address, uint32_t flags);
// ERROR_INVALID_ADDRESS when `address` is not the base of a block this
// process may access.
APIRET free_shared(void* address);

// Reading a queue element calls this: when `address` is the base of a block
// given to this process, the block is mapped and the reading thread holds a
// use of it. Any other address brings nothing.
void take_delivered_block(uint64_t address);

// For inspection: the blocks some process holds or was given, after
// dropping those whose holders have all died.
std::vector<BlockRecord> live_shared_blocks();
// Gives back the blocks this process keeps cached, with their files, and
// the mappings it keeps of blocks it received.
void drop_block_cache();

}  // namespace os2::ipc
