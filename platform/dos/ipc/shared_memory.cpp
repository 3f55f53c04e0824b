// Giveable shared memory, process side; see shared_memory.h.
#include "dos/ipc/shared_memory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>

#include "dos/ipc/process_identity.h"
#include "dos/ipc/shared_arena.h"
#include "os2/dos.h"

namespace os2::ipc {
namespace {

constexpr uint32_t kRights = PAG_READ | PAG_WRITE | PAG_EXECUTE;
constexpr uint32_t kAllocationFlags = kRights | PAG_COMMIT | OBJ_GIVEABLE | OBJ_GETTABLE | OBJ_TILE;

int protection(uint32_t rights) {
  int prot = PROT_READ;  // every access can read, as on the original system
  if (rights & PAG_WRITE) prot |= PROT_WRITE;
  if (rights & PAG_EXECUTE) prot |= PROT_EXEC;
  return prot;
}

struct Mapping {
  uint32_t id;
  uint64_t offset;
  uint64_t size;
};

// The blocks mapped in this process. A forked child inherits the parent's
// mappings but none of its accesses, so they are dropped on first use.
class LocalMappings {
 public:
  std::mutex mutex;

  void forget_if_forked() {
    if (::getpid() == m_pid) return;
    for (const auto& [offset, m] : m_by_offset) unmap_in_arena(m.offset, m.size);
    m_by_offset.clear();
    m_pid = ::getpid();
    m_self = Holder{static_cast<uint32_t>(m_pid), process_start_time(static_cast<PID>(m_pid))};
  }

  const Holder& self() const { return m_self; }

  const Mapping* containing(uint64_t offset) const {
    auto it = m_by_offset.upper_bound(offset);
    if (it == m_by_offset.begin()) return nullptr;
    --it;
    return offset - it->second.offset < it->second.size ? &it->second : nullptr;
  }

  bool has(uint64_t offset) const { return m_by_offset.count(offset) != 0; }
  void add(const Mapping& m) { m_by_offset[m.offset] = m; }

  void remove(uint64_t offset) {
    auto it = m_by_offset.find(offset);
    if (it == m_by_offset.end()) return;
    unmap_in_arena(it->second.offset, it->second.size);
    m_by_offset.erase(it);
  }

 private:
  pid_t m_pid = 0;
  Holder m_self{};
  std::map<uint64_t, Mapping> m_by_offset;
};

LocalMappings& local() {
  static LocalMappings mappings;
  return mappings;
}

APIRET check_rights(uint32_t flags) {
  return (flags & ~kRights) || !(flags & kRights) ? ERROR_INVALID_PARAMETER : NO_ERROR;
}

bool create_backing_file(int folder, uint32_t id, uint64_t size) {
  std::string name = block_file_name(id);
  for (int attempt = 0; attempt < 2; ++attempt) {
    UniqueFd fd(::openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd) return ::ftruncate(fd.get(), static_cast<off_t>(size)) == 0;
    if (errno != EEXIST) return false;
    ::unlinkat(folder, name.c_str(), 0);  // a leftover no block names any more
  }
  return false;
}

bool map_block(int folder, const BlockRecord& block, uint32_t rights) {
  int mode = (rights & PAG_WRITE) ? O_RDWR : O_RDONLY;
  UniqueFd fd(::openat(folder, block_file_name(block.id).c_str(), mode | O_NOFOLLOW | O_CLOEXEC));
  return fd && map_in_arena(block.offset, block.size, fd.get(), protection(rights));
}

void* address_of(uint64_t offset) { return reinterpret_cast<void*>(kArenaBase + offset); }

uint64_t offset_of(const void* address) { return reinterpret_cast<uintptr_t>(address) - kArenaBase; }

}  // namespace

Result<void*> allocate_shared(uint64_t size, uint32_t flags) {
  if (size == 0 || (flags & ~kAllocationFlags) || !(flags & kRights)) return Failure{ERROR_INVALID_PARAMETER};
  if (!arena_reserved()) return Failure{ERROR_NOT_ENOUGH_MEMORY};
  uint64_t bytes = round_to_pages(size);
  LocalMappings& mine = local();
  std::lock_guard lock(mine.mutex);
  mine.forget_if_forked();
  auto transaction = RegistryTransaction::begin();
  if (!transaction) return Failure{transaction.error()};
  Registry& registry = transaction.value().registry();
  int folder = transaction.value().folder();
  auto offset = registry.find_space(bytes, kArenaSize);
  if (!offset) return Failure{ERROR_NOT_ENOUGH_MEMORY};
  BlockRecord block{registry.take_id(), flags, *offset, bytes};
  if (!create_backing_file(folder, block.id, bytes)) return Failure{ERROR_NOT_ENOUGH_MEMORY};
  registry.blocks.push_back(block);
  registry.grant(block.id, mine.self(), flags & kRights);
  if (!map_block(folder, block, flags & kRights) || transaction.value().commit() != NO_ERROR) {
    unmap_in_arena(block.offset, block.size);
    ::unlinkat(folder, block_file_name(block.id).c_str(), 0);
    return Failure{ERROR_NOT_ENOUGH_MEMORY};
  }
  mine.add({block.id, block.offset, block.size});
  return address_of(block.offset);
}

APIRET give_shared(void* address, PID pid, uint32_t flags) {
  if (APIRET rc = check_rights(flags)) return rc;
  LocalMappings& mine = local();
  std::lock_guard lock(mine.mutex);
  mine.forget_if_forked();
  if (!in_arena(reinterpret_cast<uintptr_t>(address))) return ERROR_INVALID_ADDRESS;
  const Mapping* mapping = mine.containing(offset_of(address));
  if (!mapping) return ERROR_INVALID_ADDRESS;
  auto transaction = RegistryTransaction::begin();
  if (!transaction) return transaction.error();
  Registry& registry = transaction.value().registry();
  const BlockRecord* block = registry.block(mapping->id);
  if (!block) return ERROR_INVALID_ADDRESS;
  if (!(block->flags & OBJ_GIVEABLE)) return ERROR_ACCESS_DENIED;
  uint64_t start = process_start_time(pid);
  if (start == 0) return ERROR_INVALID_PROCID;
  if (pid == mine.self().pid) return NO_ERROR;
  registry.grant(block->id, Holder{pid, start}, flags);
  return transaction.value().commit();
}

APIRET get_shared(void* address, uint32_t flags) {
  if (APIRET rc = check_rights(flags)) return rc;
  LocalMappings& mine = local();
  std::lock_guard lock(mine.mutex);
  mine.forget_if_forked();
  if (!in_arena(reinterpret_cast<uintptr_t>(address))) return ERROR_INVALID_ADDRESS;
  if (mine.containing(offset_of(address))) return NO_ERROR;
  auto transaction = RegistryTransaction::begin();
  if (!transaction) return transaction.error();
  Registry& registry = transaction.value().registry();
  const BlockRecord* found = registry.block_containing(offset_of(address));
  if (!found) return ERROR_INVALID_ADDRESS;
  BlockRecord block = *found;
  uint32_t rights = flags;
  if (const AccessRecord* granted = registry.access(block.id, mine.self()))
    rights = granted->rights;  // given to us already: map it as it was given
  else if (!(block.flags & OBJ_GETTABLE))
    return ERROR_ACCESS_DENIED;
  registry.grant(block.id, mine.self(), rights);
  if (!map_block(transaction.value().folder(), block, rights)) return ERROR_NOT_ENOUGH_MEMORY;
  if (APIRET rc = transaction.value().commit()) {
    unmap_in_arena(block.offset, block.size);
    return rc;
  }
  mine.add({block.id, block.offset, block.size});
  return NO_ERROR;
}

APIRET free_shared(void* address) {
  LocalMappings& mine = local();
  std::lock_guard lock(mine.mutex);
  mine.forget_if_forked();
  if (!in_arena(reinterpret_cast<uintptr_t>(address))) return ERROR_INVALID_ADDRESS;
  uint64_t offset = offset_of(address);
  auto transaction = RegistryTransaction::begin();
  if (!transaction) return transaction.error();
  Registry& registry = transaction.value().registry();
  const BlockRecord* block = registry.block_containing(offset);
  // Only a block's base frees it, and only an access we hold (whether or
  // not we have mapped the block yet).
  if (!block || block->offset != offset || !registry.access(block->id, mine.self())) return ERROR_INVALID_ADDRESS;
  registry.revoke(block->id, mine.self());
  registry.sweep();
  if (APIRET rc = transaction.value().commit()) return rc;
  mine.remove(offset);
  return NO_ERROR;
}

void map_granted_blocks_at(uint64_t address) {
  if (!in_arena(address)) return;
  LocalMappings& mine = local();
  std::lock_guard lock(mine.mutex);
  mine.forget_if_forked();
  if (mine.containing(address - kArenaBase)) return;
  auto transaction = RegistryTransaction::begin();
  if (!transaction) return;
  const Registry& registry = transaction.value().registry();
  for (const AccessRecord& access : registry.accesses) {
    const BlockRecord* block = registry.block(access.block_id);
    if (!block || access.pid != mine.self().pid || access.start_time != mine.self().start_time) continue;
    if (mine.has(block->offset)) continue;
    if (map_block(transaction.value().folder(), *block, access.rights))
      mine.add({block->id, block->offset, block->size});
  }
}

std::vector<BlockRecord> live_shared_blocks() {
  auto transaction = RegistryTransaction::begin();
  if (!transaction) return {};
  transaction.value().commit();  // makes the sweep of dead holders stick
  return transaction.value().registry().blocks;
}

}  // namespace os2::ipc
