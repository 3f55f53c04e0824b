// Reserves the shared-memory range at load time; see shared_arena.h.
#include "dos/ipc/shared_arena.h"

#include <sys/mman.h>
#include <unistd.h>

#include "dos/ipc/bus_guard.h"

namespace os2::ipc {
namespace {

#ifndef MAP_FIXED_NOREPLACE
#define MAP_FIXED_NOREPLACE 0x100000
#endif

constexpr int kReserveFlags = MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE;

bool reserve_arena() {
  void* want = reinterpret_cast<void*>(kArenaBase);
  void* got = ::mmap(want, kArenaSize, PROT_NONE, kReserveFlags | MAP_FIXED_NOREPLACE, -1, 0);
  if (got == MAP_FAILED) return false;
  // Kernels before 4.17 treat the flag as a mere hint.
  if (got != want) {
    ::munmap(got, kArenaSize);
    return false;
  }
  return true;
}

// Runs when the library loads, before the program can allocate anything
// that might land in the range.
const bool g_reserved = reserve_arena();

}  // namespace

bool arena_reserved() { return g_reserved; }

bool in_arena(uint64_t address) { return address >= kArenaBase && address - kArenaBase < kArenaSize; }

size_t page_size() {
  static const size_t size = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  return size;
}

uint64_t round_to_pages(uint64_t size) {
  uint64_t page = page_size();
  return (size + page - 1) / page * page;
}

bool map_in_arena(uint64_t offset, uint64_t size, int fd, int protection) {
  install_bus_guard();  // the file behind the pages may be cut short by another process
  void* at = reinterpret_cast<void*>(kArenaBase + offset);
  return ::mmap(at, size, protection, MAP_SHARED | MAP_FIXED, fd, 0) == at;
}

void unmap_in_arena(uint64_t offset, uint64_t size) {
  void* at = reinterpret_cast<void*>(kArenaBase + offset);
  ::mmap(at, size, PROT_NONE, kReserveFlags | MAP_FIXED, -1, 0);
}

}  // namespace os2::ipc
