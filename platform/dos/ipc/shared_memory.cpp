// Giveable shared memory, process side; see shared_memory.h.
#include "dos/ipc/shared_memory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "dos/ipc/bus_guard.h"
#include "dos/ipc/process_identity.h"
#include "dos/ipc/shared_arena.h"
#include "dos/ipc/unique_fd.h"
#include "os2/dos.h"

namespace os2::ipc {
namespace {

constexpr uint32_t kRights = PAG_READ | PAG_WRITE | PAG_EXECUTE;
constexpr uint32_t kAllocationFlags = kRights | PAG_COMMIT | OBJ_GIVEABLE | OBJ_GETTABLE | OBJ_TILE;
// Freed blocks kept for reuse: a few, small, writable ones.
constexpr size_t kCachedBlocks = 4;
constexpr uint64_t kCachedBlockMax = 64 * 1024;
// Received blocks kept mapped, out of reach, after this process freed them.
constexpr size_t kKeptBlocks = 4;

int protection(uint32_t rights) {
  int prot = PROT_READ;  // every access can read, as on the original system
  if (rights & PAG_WRITE) prot |= PROT_WRITE;
  if (rights & PAG_EXECUTE) prot |= PROT_EXEC;
  return prot;
}

uint64_t this_thread() {
  static std::atomic<uint64_t> next{1};
  thread_local uint64_t id = next.fetch_add(1);
  return id;
}

struct Mapping {
  uint32_t id;
  uint64_t offset;
  uint64_t size;
  uint32_t flags;   // allocation flags for our own blocks, else the rights we map with
  bool given;       // came by a give: each thread that reads it in an element holds a use
  bool cached;      // freed, kept for the next allocation
  std::vector<uint64_t> users;  // threads holding a use
  // A received block this process freed while its giver still held it: no
  // access of ours is recorded any more and its pages are inaccessible, but
  // the mapping stays, for when the same block is given to us again (the
  // common client call: one block, allocated and given for every request).
  bool kept = false;
  ino_t file = 0;  // the backing file mapped, to tell it from a later file of the same id
  // Cached while a receiver still held it (it lets go just after it
  // answers): out of reach until it is allocated again.
  bool sealed = false;

  void add_user(uint64_t thread) {
    if (std::find(users.begin(), users.end(), thread) == users.end()) users.push_back(thread);
  }
  // The calling thread's use; a thread freeing what another received
  // (a block handed over inside the process) ends the oldest use.
  void drop_user(uint64_t thread) {
    auto it = std::find(users.begin(), users.end(), thread);
    if (it == users.end()) it = users.begin();
    if (it != users.end()) users.erase(it);
  }
};

// The blocks mapped in this process. A forked child inherits the parent's
// mappings but none of its accesses, so they are dropped on first use; so
// are the mappings of another runtime directory's registry.
class LocalMappings {
 public:
  std::mutex mutex;

  void forget_if_stale() {
    std::string key = registry_key();
    pid_t pid = static_cast<pid_t>(current_process_id());
    if (pid == m_pid && key == m_key) return;
    for (const auto& [offset, m] : m_by_offset) unmap_in_arena(m.offset, m.size);
    m_by_offset.clear();
    m_key = std::move(key);
    m_pid = pid;
    m_self = Holder{static_cast<uint32_t>(m_pid), process_start_time(static_cast<PID>(m_pid))};
  }

  const Holder& self() const { return m_self; }

  // The block mapped at `offset` (kept ones do not count: they are no
  // block of ours).
  Mapping* at(uint64_t offset) {
    auto it = m_by_offset.find(offset);
    return it == m_by_offset.end() || it->second.kept ? nullptr : &it->second;
  }

  Mapping* containing(uint64_t offset) {
    auto it = m_by_offset.upper_bound(offset);
    if (it == m_by_offset.begin()) return nullptr;
    --it;
    return !it->second.kept && offset - it->second.offset < it->second.size ? &it->second : nullptr;
  }

  Mapping* kept_at(uint64_t offset) {
    auto it = m_by_offset.find(offset);
    return it == m_by_offset.end() || !it->second.kept ? nullptr : &it->second;
  }

  // Unmaps the kept mappings that share pages with `block`, which is about
  // to be mapped: its range may have been handed out again since.
  void evict_kept_overlapping(const BlockRecord& block) {
    std::vector<uint64_t> gone;
    for (const auto& [offset, m] : m_by_offset)
      if (m.kept && m.offset < block.offset + block.size && block.offset < m.offset + m.size) gone.push_back(offset);
    for (uint64_t offset : gone) remove(offset);
  }

  // Whether mapping `block` would cover pages of another block mapped here.
  bool would_cover_another(const BlockRecord& block) const {
    for (const auto& [offset, m] : m_by_offset)
      if (!m.kept && m.id != block.id && m.offset < block.offset + block.size && block.offset < m.offset + m.size)
        return true;
    return false;
  }

  std::vector<Mapping*> cached(uint64_t size, uint32_t flags) {
    std::vector<Mapping*> found;
    for (auto& [offset, m] : m_by_offset)
      if (m.cached && m.size == size && m.flags == flags) found.push_back(&m);
    return found;
  }

  bool may_cache(const Mapping& m) const {
    size_t count = std::count_if(m_by_offset.begin(), m_by_offset.end(), [](auto& e) { return e.second.cached; });
    return !m.given && (m.flags & PAG_WRITE) && m.size <= kCachedBlockMax && count < kCachedBlocks;
  }

  // Makes room for one more kept mapping.
  void limit_kept() {
    size_t count = std::count_if(m_by_offset.begin(), m_by_offset.end(), [](auto& e) { return e.second.kept; });
    for (auto it = m_by_offset.begin(); count >= kKeptBlocks && it != m_by_offset.end();) {
      auto next = std::next(it);
      if (it->second.kept) {
        remove(it->first);
        --count;
      }
      it = next;
    }
  }

  std::vector<Mapping> all_cached() const {
    std::vector<Mapping> out;
    for (const auto& [offset, m] : m_by_offset)
      if (m.cached || m.kept) out.push_back(m);
    return out;
  }

  void add(Mapping m) { m_by_offset[m.offset] = std::move(m); }

  void remove(uint64_t offset) {
    auto it = m_by_offset.find(offset);
    if (it == m_by_offset.end()) return;
    unmap_in_arena(it->second.offset, it->second.size);
    m_by_offset.erase(it);
  }

 private:
  pid_t m_pid = 0;
  std::string m_key;
  Holder m_self{};
  std::map<uint64_t, Mapping> m_by_offset;
};

LocalMappings& local() {
  static auto* mappings = new LocalMappings;  // never destroyed: threads may outlive exit
  return *mappings;
}

APIRET check_rights(uint32_t flags) {
  return (flags & ~kRights) || !(flags & kRights) ? ERROR_INVALID_PARAMETER : NO_ERROR;
}

void* address_of(uint64_t offset) { return reinterpret_cast<void*>(kArenaBase + offset); }

uint64_t offset_of(uint64_t address) { return address - kArenaBase; }

bool file_usable(const struct stat& st, const BlockRecord& block) {
  return S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && static_cast<uint64_t>(st.st_size) >= block.size;
}

// Maps a block after checking its record and its file: the record must lie
// in the arena and cover no other block of ours, and the file must be ours
// and long enough that no page of the mapping faults. Returns the file's
// inode number, 0 on failure.
ino_t map_block(LocalMappings& mine, int folder, const BlockRecord& block, uint32_t rights) {
  if (!block_record_sound(block) || mine.would_cover_another(block)) return 0;
  mine.evict_kept_overlapping(block);
  int mode = (rights & PAG_WRITE) ? O_RDWR : O_RDONLY;
  UniqueFd fd(::openat(folder, block_file_name(block.id).c_str(), mode | O_NOFOLLOW | O_CLOEXEC));
  struct stat st{};
  if (!fd || ::fstat(fd.get(), &st) != 0 || !file_usable(st, block)) return 0;
  if (!map_in_arena(block.offset, block.size, fd.get(), protection(rights))) return 0;
  return st.st_ino ? st.st_ino : 1;
}

// A kept mapping made usable again for `block`, given to us once more: only
// when it maps that very file, whole, and may be written as it is given now.
bool revive_kept(LocalMappings& mine, int folder, const BlockRecord& block, uint32_t rights) {
  Mapping* m = mine.kept_at(block.offset);
  if (!m) return false;
  struct stat st{};
  bool same = m->id == block.id && m->size == block.size && block_record_sound(block) &&
              ((m->flags & PAG_WRITE) || !(rights & PAG_WRITE)) &&
              ::fstatat(folder, block_file_name(block.id).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
              st.st_ino == m->file && file_usable(st, block);
  if (!same || ::mprotect(address_of(m->offset), m->size, protection(rights)) != 0) {
    mine.remove(block.offset);
    return false;
  }
  m->kept = false;
  m->given = true;
  m->flags = rights;
  m->users = {this_thread()};
  return true;
}

// Whether a mapped block's file is still the one mapped, as long as the
// block. Only looked at once the bus guard has caught a fault in this
// process: until then no file mapped here has been cut short.
bool still_whole(int folder, const Mapping& m) {
  if (bus_faults_caught() == 0) return true;
  struct stat st{};
  return ::fstatat(folder, block_file_name(m.id).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_ino == m.file &&
         S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) >= m.size;
}

// A cached block of the right kind, made a fresh allocation again; null
// when there is none (or none that every receiver has let go of).
void* reuse_cached(LocalMappings& mine, uint64_t bytes, uint32_t flags) {
  std::vector<Mapping*> candidates = mine.cached(bytes, flags);
  if (candidates.empty()) return nullptr;
  auto lock = RegistryLock::acquire();
  if (!lock) return nullptr;
  Registry& registry = lock.value().registry();
  for (Mapping* m : candidates) {
    BlockRecord* block = registry.block(m->id);
    AccessRecord* access = registry.access(m->id, mine.self());
    bool intact = block && access && access->state == AccessState::cached && block->offset == m->offset &&
                  block->size == m->size;
    if (intact && !still_whole(registry.folder(), *m)) {
      // Cut short meanwhile: its pages are no longer shared with anyone.
      registry.remove_access(access);
      registry.remove_block_if_unheld(m->id);
      mine.remove(m->offset);
      continue;
    }
    if (intact && registry.has_other_access(m->id, mine.self())) continue;  // a receiver still holds it
    if (!intact || (m->sealed && ::mprotect(address_of(m->offset), m->size, protection(flags & kRights)) != 0)) {
      mine.remove(m->offset);
      continue;
    }
    block->flags = flags;
    access->state = AccessState::held;
    m->cached = false;
    m->sealed = false;
    m->users = {this_thread()};
    std::memset(address_of(m->offset), 0, m->size);  // a new block reads as zeros
    return address_of(m->offset);
  }
  return nullptr;
}

// Ends this process's access in the registry, keeping a cacheable block as
// cached; true when the mapping stays.
bool release_access(LocalMappings& mine, Mapping& m) {
  auto lock = RegistryLock::acquire();
  if (!lock) return false;
  Registry& registry = lock.value().registry();
  AccessRecord* access = registry.access(m.id, mine.self());
  if (!access) return false;
  bool others = registry.has_other_access(m.id, mine.self());
  if (mine.may_cache(m) && !others) {
    access->state = AccessState::cached;
    m.cached = true;
    return true;
  }
  // Our own block that a receiver has not let go of yet, as when it frees
  // its access just after answering: kept, out of our reach, for the first
  // allocation after the receiver is done, so that neither side maps anew.
  if (mine.may_cache(m) && ::mprotect(address_of(m.offset), m.size, PROT_NONE) == 0) {
    access->state = AccessState::cached;
    m.cached = true;
    m.sealed = true;
    return true;
  }
  registry.remove_access(access);
  registry.remove_block_if_unheld(m.id);
  // A received block its giver still holds is likely to come again: keep
  // the mapping, out of reach until then.
  if (!m.given || !others) return false;
  mine.limit_kept();
  if (::mprotect(address_of(m.offset), m.size, PROT_NONE) != 0) return false;
  m.kept = true;
  return true;
}

}  // namespace

Result<void*> allocate_shared(uint64_t size, uint32_t flags) {
  if (size == 0 || (flags & ~kAllocationFlags) || !(flags & kRights)) return Failure{ERROR_INVALID_PARAMETER};
  if (!arena_reserved()) return Failure{ERROR_NOT_ENOUGH_MEMORY};
  uint64_t bytes = round_to_pages(size);
  LocalMappings& mine = local();
  std::lock_guard guard(mine.mutex);
  mine.forget_if_stale();
  if (void* reused = reuse_cached(mine, bytes, flags)) return reused;
  auto lock = RegistryLock::acquire();
  if (!lock) return Failure{lock.error()};
  Registry& registry = lock.value().registry();
  registry.sweep_now_and_then();
  const BlockRecord* added = registry.add_block(bytes, flags);
  if (!added) return Failure{ERROR_NOT_ENOUGH_MEMORY};
  BlockRecord block = *added;
  const Holder& self = mine.self();
  AccessRecord access{block.id, self.pid, self.start_time, flags & kRights, AccessState::held, 0, 0, 0};
  ino_t file = registry.add_access(access) ? map_block(mine, registry.folder(), block, flags & kRights) : 0;
  if (!file) {
    registry.remove_block(block.id);
    return Failure{ERROR_NOT_ENOUGH_MEMORY};
  }
  mine.add({block.id, block.offset, block.size, flags, false, false, {this_thread()}, false, file});
  return address_of(block.offset);
}

APIRET give_shared(void* address, PID pid, uint32_t flags) {
  if (APIRET rc = check_rights(flags)) return rc;
  LocalMappings& mine = local();
  std::lock_guard guard(mine.mutex);
  mine.forget_if_stale();
  auto where = reinterpret_cast<uintptr_t>(address);
  if (!in_arena(where)) return ERROR_INVALID_ADDRESS;
  const Mapping* mapping = mine.containing(offset_of(where));
  if (!mapping || mapping->cached) return ERROR_INVALID_ADDRESS;
  uint64_t start = living_process_start_time(pid);
  auto lock = RegistryLock::acquire();
  if (!lock) return lock.error();
  Registry& registry = lock.value().registry();
  const BlockRecord* block = registry.block(mapping->id);
  if (!block) return ERROR_INVALID_ADDRESS;
  if (!(block->flags & OBJ_GIVEABLE)) return ERROR_ACCESS_DENIED;
  if (start == 0) return ERROR_INVALID_PROCID;
  const Holder& self = mine.self();
  if (pid == self.pid || registry.access(block->id, Holder{pid, start})) return NO_ERROR;
  AccessRecord grant{block->id, pid, start, flags, AccessState::given, self.start_time, self.pid, 0};
  return registry.add_access(grant) ? NO_ERROR : ERROR_NOT_ENOUGH_MEMORY;
}

APIRET get_shared(void* address, uint32_t flags) {
  if (APIRET rc = check_rights(flags)) return rc;
  LocalMappings& mine = local();
  std::lock_guard guard(mine.mutex);
  mine.forget_if_stale();
  auto where = reinterpret_cast<uintptr_t>(address);
  if (!in_arena(where)) return ERROR_INVALID_ADDRESS;
  uint64_t offset = offset_of(where);
  if (Mapping* m = mine.at(offset); m && !m->cached) {
    m->add_user(this_thread());
    return NO_ERROR;
  }
  if (mine.containing(offset)) return ERROR_INVALID_ADDRESS;
  auto lock = RegistryLock::acquire();
  if (!lock) return lock.error();
  Registry& registry = lock.value().registry();
  const BlockRecord* found = registry.block_at(offset);
  // A cached block is nobody's block until it is allocated again (unless
  // someone still holds it: then it is that holder's).
  if (!found || (registry.is_cached(found->id) && !registry.is_held(found->id))) return ERROR_INVALID_ADDRESS;
  BlockRecord block = *found;
  const Holder& self = mine.self();
  AccessRecord* access = registry.access(block.id, self);
  bool given = access && access->state == AccessState::given;
  uint32_t rights = access ? access->rights : flags;  // given to us already: map it as it was given
  if (!access && !(block.flags & OBJ_GETTABLE)) return ERROR_ACCESS_DENIED;
  ino_t file = map_block(mine, registry.folder(), block, rights);
  if (!file) return ERROR_NOT_ENOUGH_MEMORY;
  if (access) {
    access->state = AccessState::held;
  } else if (!registry.add_access({block.id, self.pid, self.start_time, rights, AccessState::held, 0, 0, 0})) {
    unmap_in_arena(block.offset, block.size);
    return ERROR_NOT_ENOUGH_MEMORY;
  }
  mine.add({block.id, block.offset, block.size, rights, given, false, {this_thread()}, false, file});
  return NO_ERROR;
}

APIRET free_shared(void* address) {
  LocalMappings& mine = local();
  std::lock_guard guard(mine.mutex);
  mine.forget_if_stale();
  auto where = reinterpret_cast<uintptr_t>(address);
  if (!in_arena(where)) return ERROR_INVALID_ADDRESS;
  uint64_t offset = offset_of(where);
  if (Mapping* m = mine.at(offset)) {
    if (m->cached) return ERROR_INVALID_ADDRESS;
    m->drop_user(this_thread());
    if (!m->users.empty()) return NO_ERROR;  // another thread still uses it
    if (!release_access(mine, *m)) mine.remove(offset);
    return NO_ERROR;
  }
  if (mine.containing(offset)) return ERROR_INVALID_ADDRESS;
  // A block given to us that we never mapped.
  auto lock = RegistryLock::acquire();
  if (!lock) return lock.error();
  Registry& registry = lock.value().registry();
  const BlockRecord* block = registry.block_at(offset);
  const AccessRecord* access = block ? registry.access(block->id, mine.self()) : nullptr;
  if (!access || access->state == AccessState::cached) return ERROR_INVALID_ADDRESS;
  uint32_t id = block->id;
  registry.remove_access(access);
  registry.remove_block_if_unheld(id);
  return NO_ERROR;
}

void take_delivered_block(uint64_t address) {
  if (!in_arena(address)) return;
  LocalMappings& mine = local();
  std::lock_guard guard(mine.mutex);
  mine.forget_if_stale();
  uint64_t offset = offset_of(address);
  if (Mapping* m = mine.at(offset)) {
    if (m->given && !m->cached) m->add_user(this_thread());
    return;
  }
  if (mine.containing(offset)) return;
  auto lock = RegistryLock::acquire();
  if (!lock) return;
  Registry& registry = lock.value().registry();
  const BlockRecord* found = registry.block_at(offset);
  AccessRecord* access = found ? registry.access(found->id, mine.self()) : nullptr;
  if (!access || access->state != AccessState::given) return;
  BlockRecord block = *found;
  if (revive_kept(mine, registry.folder(), block, access->rights)) {
    access->state = AccessState::held;
    return;
  }
  ino_t file = map_block(mine, registry.folder(), block, access->rights);
  if (!file) {
    // A record we cannot map safely is dropped rather than kept for ever.
    registry.remove_access(access);
    registry.remove_block_if_unheld(block.id);
    return;
  }
  access->state = AccessState::held;
  mine.add({block.id, block.offset, block.size, access->rights, true, false, {this_thread()}, false, file});
}

std::vector<BlockRecord> live_shared_blocks() {
  auto lock = RegistryLock::acquire();
  if (!lock) return {};
  lock.value().registry().sweep();
  return lock.value().registry().live_blocks();
}

void drop_block_cache() {
  LocalMappings& mine = local();
  std::lock_guard guard(mine.mutex);
  mine.forget_if_stale();
  for (const Mapping& m : mine.all_cached()) {
    // A kept mapping has no record of ours (the block may even be given to
    // us again meanwhile): only the pages go.
    if (m.kept) {
      mine.remove(m.offset);
      continue;
    }
    if (auto lock = RegistryLock::acquire()) {
      Registry& registry = lock.value().registry();
      if (const AccessRecord* access = registry.access(m.id, mine.self())) registry.remove_access(access);
      registry.remove_block_if_unheld(m.id);
    }
    mine.remove(m.offset);
  }
}

}  // namespace os2::ipc
