// Private memory blocks; see private_memory.h.
#include "dos/ipc/private_memory.h"

#include <sys/mman.h>

#include <map>
#include <mutex>

#include "dos/ipc/shared_arena.h"
#include "os2/dos.h"

namespace os2::ipc {
namespace {

// Maps private blocks with mmap and records each length, rounded to pages, under its base address,
// since the caller frees by address alone and munmap needs the length. Allocating and freeing
// share this one table and its mutex.
constexpr uint32_t kRights = PAG_READ | PAG_WRITE | PAG_EXECUTE;
constexpr uint32_t kFlags = kRights | PAG_COMMIT | OBJ_TILE;

struct PrivateBlocks {
  std::mutex mutex;
  std::map<uintptr_t, uint64_t> size_by_base;
};

PrivateBlocks& blocks() {
  static PrivateBlocks instance;
  return instance;
}

}  // namespace

Result<void*> allocate_private(uint64_t size, uint32_t flags) {
  // PAG_COMMIT alone is refused: at least one access right must be given.
  if (size == 0 || (flags & ~kFlags) || !(flags & kRights)) return Failure{ERROR_INVALID_PARAMETER};
  uint64_t bytes = round_to_pages(size);
  // Read access is always granted, so PAG_WRITE alone gives PROT_READ | PROT_WRITE.
  int prot = PROT_READ | ((flags & PAG_WRITE) ? PROT_WRITE : 0) | ((flags & PAG_EXECUTE) ? PROT_EXEC : 0);
  void* at = ::mmap(nullptr, bytes, prot, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (at == MAP_FAILED) return Failure{ERROR_NOT_ENOUGH_MEMORY};
  PrivateBlocks& all = blocks();
  std::lock_guard lock(all.mutex);
  all.size_by_base[reinterpret_cast<uintptr_t>(at)] = bytes;
  return at;
}

APIRET free_private(void* address) {
  PrivateBlocks& all = blocks();
  // Held across munmap and erase: otherwise another thread could be given the same address in
  // between, and its new entry would be erased.
  std::lock_guard lock(all.mutex);
  // Only an exact base matches; an address inside a block is refused.
  auto it = all.size_by_base.find(reinterpret_cast<uintptr_t>(address));
  if (it == all.size_by_base.end()) return ERROR_INVALID_ADDRESS;
  ::munmap(address, it->second);
  all.size_by_base.erase(it);
  return NO_ERROR;
}

}  // namespace os2::ipc
