// The address range that holds giveable shared memory. Every process of the
// layer reserves the same range when the library loads, so a block placed
// at an offset by the cross-process registry lies at the same address in
// every process that maps it. Reserved pages are inaccessible and cost
// nothing until a block is mapped over them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace os2::ipc {

// Clear of the executable, the libraries, the heap and the sanitizers'
// shadow and allocator regions on x86-64 and AArch64 (48-bit).
inline constexpr uintptr_t kArenaBase = 0x500000000000ull;
inline constexpr uint64_t kArenaSize = 1ull << 30;

// False when the range was taken before the library loaded; shared memory
// then fails cleanly in this process.
bool arena_reserved();
bool in_arena(uint64_t address);
size_t page_size();
uint64_t round_to_pages(uint64_t size);

// Maps `size` bytes of `fd` at arena offset `offset`, over the reservation.
bool map_in_arena(uint64_t offset, uint64_t size, int fd, int protection);
// Gives the pages back to the reservation.
void unmap_in_arena(uint64_t offset, uint64_t size);

}  // namespace os2::ipc
