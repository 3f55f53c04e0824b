// The shared-memory registry table; see shared_registry.h.
#include "dos/ipc/shared_registry.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <utility>

#include "dos/ipc/process_identity.h"
#include "dos/ipc/runtime_paths.h"
#include "dos/ipc/shared_arena.h"
#include "dos/ipc/unique_fd.h"
#include "os2/dos.h"

namespace os2::ipc {

// Keeps a fixed-size table of shared-memory blocks and the processes tied to them, mapped from one
// file and changed in place under a mutex stored inside it. RegistryLock::acquire finds or opens
// the table for the current runtime directory, locks it and hands out a Registry, whose methods
// assume the lock is held. Both record arrays are packed and unordered: additions go at the end
// and removal moves the last record into the gap, so pointers and indexes go stale after a change.
// Dead processes are cleared out by sweep, while heal repairs a table whose lock holder died.
struct RegistryTable {
  uint32_t magic;
  uint32_t version;
  uint64_t table_size;  // sizeof(RegistryTable) of the writer
  pthread_mutex_t mutex;
  uint32_t next_id;
  uint32_t block_count;
  uint32_t access_count;
  uint32_t reserved;
  // Zero in a new table, and shared by all processes, so a sweep by one of them postpones the
  // periodic sweep of the others.
  uint64_t last_sweep;  // CLOCK_MONOTONIC nanoseconds
  BlockRecord blocks[kMaxBlocks];
  AccessRecord accesses[kMaxAccesses];
};

namespace {

constexpr uint32_t kTableMagic = 0x4d485351;  // "QSHM"
constexpr uint32_t kTableVersion = 2;
constexpr const char* kTableFile = "table";
constexpr const char* kBlockPrefix = "block-";
constexpr uint64_t kSweepInterval = 1000000000ull;

uint64_t now_ns() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000000000ull + static_cast<uint64_t>(now.tv_nsec);
}

// Deletes backing files that no block names: leftovers of a process that
// died between creating a file and recording it, or while removing one.
void remove_orphan_files(int folder_fd, const RegistryTable& table) {
  // Must run with the table locked: add_block creates a file before recording it, and without the
  // lock that new file would look like an orphan here.
  std::set<std::string> known;
  for (uint32_t i = 0; i < table.block_count; ++i) known.insert(block_file_name(table.blocks[i].id));
  std::vector<std::string> orphans;
  for (const std::string& name : folder_entries(folder_fd))
    if (name.starts_with(kBlockPrefix) && !known.count(name)) orphans.push_back(name);
  for (const std::string& name : orphans) ::unlinkat(folder_fd, name.c_str(), 0);
}

bool overlaps(const BlockRecord& a, const BlockRecord& b) {
  // Ranges are half-open, so neighbours do not clash: for 0..0x2000 and 0x2000..0x3000 the second
  // test, 0x2000 < 0x2000, is false.
  return a.offset < b.offset + b.size && b.offset < a.offset + a.size;
}

// Makes the table consistent again: after a holder of the lock died in the
// middle of a change, or when the table was written by someone else. Drops
// what cannot be sound rather than guessing.
void heal(RegistryTable& table, int folder_fd) {
  // The counts come first, since every loop below trusts them as array bounds.
  table.block_count = std::min(table.block_count, kMaxBlocks);
  table.access_count = std::min(table.access_count, kMaxAccesses);
  std::vector<BlockRecord> kept;
  for (uint32_t i = 0; i < table.block_count; ++i) {
    const BlockRecord& b = table.blocks[i];
    // Of two records that share an id or pages, the earlier one stays. Comparing against kept
    // alone is enough, because whatever is in it has passed the soundness test.
    bool clash = std::any_of(kept.begin(), kept.end(), [&](const BlockRecord& k) {
      return k.id == b.id || overlaps(k, b);
    });
    if (block_record_sound(b) && !clash) kept.push_back(b);
  }
  std::copy(kept.begin(), kept.end(), table.blocks);
  table.block_count = static_cast<uint32_t>(kept.size());
  uint32_t accesses = 0;
  // Compacts in place: the write index never passes the read index, so no unread record is
  // overwritten. Records of blocks dropped above go as well, because only ids in kept count as
  // known.
  for (uint32_t i = 0; i < table.access_count; ++i) {
    const AccessRecord& a = table.accesses[i];
    bool known = std::any_of(kept.begin(), kept.end(), [&](const BlockRecord& k) { return k.id == a.block_id; });
    bool state = a.state == AccessState::held || a.state == AccessState::given || a.state == AccessState::cached;
    if (known && state) table.accesses[accesses++] = a;
  }
  table.access_count = accesses;
  // Comes last so that files of the blocks just dropped are deleted too.
  remove_orphan_files(folder_fd, table);
}

// ---- Opening the table ------------------------------------------------------

struct OpenTable {
  RegistryTable* table = nullptr;
  UniqueFd folder;
};

bool table_file_usable(int fd) {
  struct stat st{};
  // The size must match exactly: touching mapped pages beyond the end of a shorter file would
  // raise SIGBUS.
  return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
         static_cast<uint64_t>(st.st_size) == sizeof(RegistryTable);
}

RegistryTable* map_table(int fd) {
  void* at = ::mmap(nullptr, sizeof(RegistryTable), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  return at == MAP_FAILED ? nullptr : static_cast<RegistryTable*>(at);
}

// Builds a complete table under a private name and links it into place, so
// that no process ever sees a table without its mutex.
bool create_table(int folder_fd) {
  // The pid keeps processes that create a table at the same moment apart; a file left under this
  // name by an earlier process with the same pid is deleted first, or O_EXCL would fail.
  std::string temp = std::string(kTableFile) + ".new-" + std::to_string(::getpid());
  ::unlinkat(folder_fd, temp.c_str(), 0);
  UniqueFd fd(::openat(folder_fd, temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  // Growing the file fills it with zeros, so both counts and last_sweep start at 0 without being
  // set.
  if (!fd || ::ftruncate(fd.get(), sizeof(RegistryTable)) != 0) return false;
  RegistryTable* table = map_table(fd.get());
  bool made = false;
  if (table) {
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
    // Robust, so that a holder's death reaches the next locker as EOWNERDEAD instead of blocking
    // it forever.
    pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
    made = pthread_mutex_init(&table->mutex, &attributes) == 0;
    pthread_mutexattr_destroy(&attributes);
    table->next_id = 1;
    table->table_size = sizeof(RegistryTable);
    table->version = kTableVersion;
    table->magic = kTableMagic;
    ::munmap(table, sizeof(RegistryTable));
  }
  // Another process may have linked its table first: then that one counts.
  if (made && ::linkat(folder_fd, temp.c_str(), folder_fd, kTableFile, 0) != 0 && errno != EEXIST) made = false;
  ::unlinkat(folder_fd, temp.c_str(), 0);
  // Also true when another process linked first; the caller then opens the table by its final name
  // and gets the winner's.
  return made;
}

Result<OpenTable> open_table() {
  auto folder = open_runtime_folder(kSharedMemoryFolder);
  if (!folder) return Failure{ERROR_NOT_ENOUGH_MEMORY};
  int folder_fd = folder.value().fd.get();
  UniqueFd fd(::openat(folder_fd, kTableFile, O_RDWR | O_NOFOLLOW | O_CLOEXEC));
  // Only a missing file leads to creation; any other open error leaves what is there untouched.
  if (!fd && errno == ENOENT && create_table(folder_fd))
    fd.reset(::openat(folder_fd, kTableFile, O_RDWR | O_NOFOLLOW | O_CLOEXEC));
  // A table we cannot trust is left alone: guessing would hand out
  // addresses that living processes still map.
  if (!fd || !table_file_usable(fd.get())) return Failure{ERROR_NOT_ENOUGH_MEMORY};
  RegistryTable* table = map_table(fd.get());
  if (!table) return Failure{ERROR_NOT_ENOUGH_MEMORY};
  if (table->magic != kTableMagic || table->version != kTableVersion || table->table_size != sizeof(RegistryTable)) {
    ::munmap(table, sizeof(RegistryTable));
    return Failure{ERROR_NOT_ENOUGH_MEMORY};
  }
  // The table's descriptor closes on return, but the mapping outlives it. The folder descriptor is
  // kept because block files are created and deleted relative to it.
  return OpenTable{table, std::move(folder.value().fd)};
}

// The tables this process has opened, by runtime directory. Never unmapped:
// another thread may still be inside one.
struct OpenTables {
  std::mutex mutex;
  std::map<std::string, OpenTable> by_key;
};

OpenTables& open_tables() {
  // Never deleted, so threads still running while the process exits do not find it destroyed.
  static auto* tables = new OpenTables;
  return *tables;
}

Result<OpenTable*> current_table() {
  std::string key = registry_key();
  OpenTables& all = open_tables();
  // Held across open_table, so two threads asking for the same directory cannot map its table
  // twice.
  std::lock_guard lock(all.mutex);
  if (auto it = all.by_key.find(key); it != all.by_key.end()) return &it->second;
  // A failure is not remembered, so the next call tries again.
  auto opened = open_table();
  if (!opened) return Failure{opened.error()};
  // Map nodes do not move and no entry is erased, so the returned pointer stays good after the
  // mutex is released.
  OpenTable& kept = all.by_key[key] = std::move(opened.value());
  return &kept;
}

bool lock_table(RegistryTable& table, int folder_fd) {
  for (;;) {
    int rc = pthread_mutex_lock(&table.mutex);
    if (rc == 0) return true;
    if (rc == EOWNERDEAD) {
      // EOWNERDEAD means this thread now owns the lock. Healing precedes pthread_mutex_consistent
      // so that a death during the repair is reported to the next locker again; unlocking without
      // that call would make the mutex permanently unusable.
      heal(table, folder_fd);  // the holder died mid-change
      pthread_mutex_consistent(&table.mutex);
      return true;
    }
    if (rc != EINTR) return false;
  }
}

}  // namespace

std::string block_file_name(uint32_t id) { return kBlockPrefix + std::to_string(id); }

std::string registry_key() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  return runtime ? runtime : "";
}

bool block_record_sound(const BlockRecord& block) {
  uint64_t page = page_size();
  // The end is checked by subtraction because offset + size could wrap: offset 0x1000 with size
  // 2^64 - 0x1000 adds up to 0. Testing offset < kArenaSize first keeps the subtraction from going
  // below zero.
  return block.id != 0 && block.size != 0 && block.offset % page == 0 && block.size % page == 0 &&
         block.offset < kArenaSize && block.size <= kArenaSize - block.offset;
}

// ---- Registry -----------------------------------------------------------------

BlockRecord* Registry::block_at(uint64_t offset) {
  // Matches a block's base only; an offset inside a block finds nothing.
  for (uint32_t i = 0; i < m_table.block_count; ++i)
    if (m_table.blocks[i].offset == offset) return &m_table.blocks[i];
  return nullptr;
}

BlockRecord* Registry::block(uint32_t id) {
  for (uint32_t i = 0; i < m_table.block_count; ++i)
    if (m_table.blocks[i].id == id) return &m_table.blocks[i];
  return nullptr;
}

AccessRecord* Registry::access(uint32_t block_id, const Holder& holder) {
  for (uint32_t i = 0; i < m_table.access_count; ++i) {
    AccessRecord& a = m_table.accesses[i];
    // The start time must match too, so a new process that reuses a dead holder's pid does not
    // inherit its access.
    if (a.block_id == block_id && a.holder() == holder) return &a;
  }
  return nullptr;
}

bool Registry::has_other_access(uint32_t block_id, const Holder& holder) {
  for (uint32_t i = 0; i < m_table.access_count; ++i) {
    const AccessRecord& a = m_table.accesses[i];
    // Any state counts here, including given and cached.
    if (a.block_id == block_id && !(a.holder() == holder)) return true;
  }
  return false;
}

bool Registry::is_cached(uint32_t block_id) {
  for (uint32_t i = 0; i < m_table.access_count; ++i) {
    const AccessRecord& a = m_table.accesses[i];
    if (a.block_id == block_id && a.state == AccessState::cached) return true;
  }
  return false;
}

bool Registry::is_held(uint32_t block_id) {
  for (uint32_t i = 0; i < m_table.access_count; ++i) {
    const AccessRecord& a = m_table.accesses[i];
    if (a.block_id == block_id && a.state != AccessState::cached) return true;
  }
  return false;
}

// First fit over the gaps in address order. With blocks at 0 and 0x3000, each 0x1000 long, a
// request for 0x2000 returns 0x1000, while one for 0x3000 goes behind the last block at 0x4000.
// The size is used as passed, so callers supply whole pages.
std::optional<uint64_t> Registry::find_space(uint64_t size) const {
  std::vector<const BlockRecord*> sorted;
  for (uint32_t i = 0; i < m_table.block_count; ++i) sorted.push_back(&m_table.blocks[i]);
  std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->offset < b->offset; });
  uint64_t start = 0;
  for (const BlockRecord* b : sorted) {
    // The first comparison guards the unsigned subtraction against wrapping.
    if (b->offset >= start && b->offset - start >= size) return start;
    start = std::max(start, b->offset + b->size);
  }
  if (start <= kArenaSize && kArenaSize - start >= size) return start;
  return std::nullopt;
}

uint32_t Registry::take_id() {
  // Ids count upward, passing over 0 and those still in use, because the id also names the backing
  // file.
  uint32_t id = m_table.next_id;
  while (id == 0 || block(id)) ++id;
  m_table.next_id = id + 1;
  return id;
}

const BlockRecord* Registry::add_block(uint64_t size, uint32_t flags) {
  auto offset = find_space(size);
  // Room for an access record is required as well, since a block without one is removed by the
  // next sweep; the caller adds it under the same lock.
  if (!offset || m_table.block_count >= kMaxBlocks || m_table.access_count >= kMaxAccesses) {
    sweep();  // the room may be held by processes that are gone
    // Searched again because the sweep may have freed pages and moved records.
    offset = find_space(size);
    if (!offset || m_table.block_count >= kMaxBlocks || m_table.access_count >= kMaxAccesses) return nullptr;
  }
  BlockRecord block{take_id(), flags, *offset, size};
  std::string name = block_file_name(block.id);
  ::unlinkat(m_folder, name.c_str(), 0);  // a leftover no block names any more
  UniqueFd fd(::openat(m_folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!fd || ::ftruncate(fd.get(), static_cast<off_t>(size)) != 0) {
    ::unlinkat(m_folder, name.c_str(), 0);
    return nullptr;
  }
  // Recorded only once the file exists at full size: a failure above leaves the table unchanged,
  // and a death in between leaves just an orphan file for heal to delete.
  m_table.blocks[m_table.block_count] = block;
  return &m_table.blocks[m_table.block_count++];
}

bool Registry::add_access(const AccessRecord& record) {
  // This sweep can move or drop records, so pointers obtained earlier must be looked up again.
  if (m_table.access_count >= kMaxAccesses) sweep();
  if (m_table.access_count >= kMaxAccesses) return false;
  m_table.accesses[m_table.access_count++] = record;
  return true;
}

void Registry::remove_access(const AccessRecord* record) {
  auto index = static_cast<uint32_t>(record - m_table.accesses);
  // A pointer before the array turns into a huge index and is refused here too. Removing index 1
  // of 5 moves record 4 into slot 1 and leaves 4.
  if (index >= m_table.access_count) return;
  m_table.accesses[index] = m_table.accesses[--m_table.access_count];
}

void Registry::remove_block(uint32_t id) {
  // The index stays put after a removal, because the record moved into the slot has not been
  // examined yet.
  for (uint32_t i = 0; i < m_table.access_count;)
    if (m_table.accesses[i].block_id == id)
      m_table.accesses[i] = m_table.accesses[--m_table.access_count];
    else
      ++i;
  for (uint32_t i = 0; i < m_table.block_count; ++i)
    if (m_table.blocks[i].id == id) {
      m_table.blocks[i] = m_table.blocks[--m_table.block_count];
      break;
    }
  ::unlinkat(m_folder, block_file_name(id).c_str(), 0);
}

void Registry::remove_block_if_unheld(uint32_t id) {
  for (uint32_t i = 0; i < m_table.access_count; ++i)
    if (m_table.accesses[i].block_id == id) return;
  remove_block(id);
}

void Registry::sweep() {
  m_table.last_sweep = now_ns();
  // Remembers the answer per holder, so process_alive runs once for each within a sweep however
  // many records it has.
  std::map<Holder, bool, bool (*)(const Holder&, const Holder&)> alive(
      [](const Holder& a, const Holder& b) { return a.pid != b.pid ? a.pid < b.pid : a.start_time < b.start_time; });
  auto is_alive = [&](const Holder& h) {
    auto [it, added] = alive.try_emplace(h, false);
    if (added) it->second = process_alive(h.pid, h.start_time);
    return it->second;
  };
  for (uint32_t i = 0; i < m_table.access_count;) {
    const AccessRecord& a = m_table.accesses[i];
    // If process 10 gives a block to process 20 and then dies, the given record goes although 20
    // lives; once 20 holds it, only 20's own life matters.
    bool keep = is_alive(a.holder()) &&
                (a.state != AccessState::given || is_alive(Holder{a.giver_pid, a.giver_start}));
    if (keep)
      ++i;
    else
      m_table.accesses[i] = m_table.accesses[--m_table.access_count];
  }
  // Ids are collected before anything is removed, because remove_block reorders the array being
  // walked.
  std::vector<uint32_t> unheld;
  for (uint32_t i = 0; i < m_table.block_count; ++i) unheld.push_back(m_table.blocks[i].id);
  for (uint32_t i = 0; i < m_table.access_count; ++i) std::erase(unheld, m_table.accesses[i].block_id);
  for (uint32_t id : unheld) remove_block(id);
}

void Registry::sweep_now_and_then() {
  // The subtraction is unsigned, so a last_sweep later than the present clock wraps to a huge
  // value and triggers a sweep.
  if (now_ns() - m_table.last_sweep > kSweepInterval) sweep();
}

std::vector<BlockRecord> Registry::live_blocks() {
  std::vector<BlockRecord> out;
  for (uint32_t i = 0; i < m_table.block_count; ++i) {
    const BlockRecord& b = m_table.blocks[i];
    for (uint32_t j = 0; j < m_table.access_count; ++j) {
      const AccessRecord& a = m_table.accesses[j];
      if (a.block_id == b.id && a.state != AccessState::cached) {
        // Copied out, so the result stays usable after the lock is released.
        out.push_back(b);
        break;
      }
    }
  }
  return out;
}

// ---- RegistryLock ---------------------------------------------------------------

Result<RegistryLock> RegistryLock::acquire() {
  // Waits for the lock without a time limit. The mutex is not recursive, so a thread must let go
  // of one RegistryLock before acquiring another on the same table.
  auto table = current_table();
  if (!table) return Failure{table.error()};
  OpenTable& open = *table.value();
  if (!lock_table(*open.table, open.folder.get())) return Failure{ERROR_NOT_ENOUGH_MEMORY};
  return RegistryLock(*open.table, open.folder.get());
}

RegistryLock::RegistryLock(RegistryLock&& other) noexcept
    : m_table(std::exchange(other.m_table, nullptr)), m_registry(other.m_registry) {}

RegistryLock::~RegistryLock() {
  // A moved-from object has a null table, so the mutex is unlocked once. Destruction must happen
  // on the thread that acquired it, as only the owner can unlock a robust mutex.
  if (m_table) pthread_mutex_unlock(&m_table->mutex);
}

}  // namespace os2::ipc
