// The shared-memory registry table; see shared_registry.h.
#include "dos/ipc/shared_registry.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <set>

#include "dos/ipc/process_identity.h"
#include "dos/ipc/runtime_paths.h"
#include "dos/ipc/shared_arena.h"
#include "dos/ipc/shared_registry_table.h"
#include "dos/ipc/unique_fd.h"
#include "os2/dos.h"

namespace os2::ipc {

namespace {

// Blocks and accesses lie in two dense arrays in the mapped table, and each block also has a
// backing file in the same folder. Lookups scan up to a bounded count, and removals move the last
// record into the gap, so record order means nothing and a pointer from a lookup may name another
// record after a change. A full table is swept of dead processes before an addition fails. A new
// block needs an access soon after, because a sweep removes blocks that have none. The methods
// take no lock themselves; RegistryLock holds it around them.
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
  // The names come from the table as it stands, so a record dropped beforehand loses its file here
  // too.
  std::set<std::string> known;
  for (uint32_t i = 0, n = blocks_in_use(table); i < n; ++i) known.insert(block_file_name(table.blocks[i].id));
  std::vector<std::string> orphans;
  for (const std::string& name : folder_entries(folder_fd))
    if (name.starts_with(kBlockPrefix) && !known.count(name)) orphans.push_back(name);
  for (const std::string& name : orphans) ::unlinkat(folder_fd, name.c_str(), 0);
}

// Ranges are half-open, so neighbours do not clash: offset 0 with size 4096 and offset 4096 with
// size 4096 give 4096 < 4096, which is false.
bool overlaps(const BlockRecord& a, const BlockRecord& b) {
  return a.offset < b.offset + b.size && b.offset < a.offset + a.size;
}

}  // namespace

uint32_t blocks_in_use(const RegistryTable& table) {
  // One load feeds both the comparison and the result, so the bound holds even if the count
  // changes meanwhile; a stored 5000 reads as 4096.
  return std::min(__atomic_load_n(&table.block_count, __ATOMIC_RELAXED), kMaxBlocks);
}

uint32_t accesses_in_use(const RegistryTable& table) {
  return std::min(__atomic_load_n(&table.access_count, __ATOMIC_RELAXED), kMaxAccesses);
}

// Of two records that share an id or overlap, the earlier one in the table survives.
void heal_table(RegistryTable& table, int folder_fd) {
  std::vector<BlockRecord> kept;
  for (uint32_t i = 0, n = blocks_in_use(table); i < n; ++i) {
    const BlockRecord& b = table.blocks[i];
    // The sum in the overlap test can wrap for a bad `b`, but the soundness check below still
    // rejects that record, and `kept` holds sound ones only.
    bool clash = std::any_of(kept.begin(), kept.end(), [&](const BlockRecord& k) {
      return k.id == b.id || overlaps(k, b);
    });
    if (block_record_sound(b) && !clash) kept.push_back(b);
  }
  std::copy(kept.begin(), kept.end(), table.blocks);
  table.block_count = static_cast<uint32_t>(kept.size());
  uint32_t accesses = 0;
  for (uint32_t i = 0, n = accesses_in_use(table); i < n; ++i) {
    const AccessRecord& a = table.accesses[i];
    bool known = std::any_of(kept.begin(), kept.end(), [&](const BlockRecord& k) { return k.id == a.block_id; });
    bool state = a.state == AccessState::held || a.state == AccessState::given || a.state == AccessState::cached;
    // Compacts in place: the write index never passes the read index, so no unread record is
    // overwritten.
    if (known && state) table.accesses[accesses++] = a;
  }
  table.access_count = accesses;
  remove_orphan_files(folder_fd, table);
}

std::string block_file_name(uint32_t id) { return kBlockPrefix + std::to_string(id); }

std::string registry_key() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  return runtime ? runtime : "";
}

bool block_record_sound(const BlockRecord& block) {
  uint64_t page = page_size();
  // The offset is compared first so that the subtraction cannot wrap, and the size is compared
  // with what remains because offset + size could overflow.
  return block.id != 0 && block.size != 0 && block.offset % page == 0 && block.size % page == 0 &&
         block.offset < kArenaSize && block.size <= kArenaSize - block.offset;
}

// ---- Registry -----------------------------------------------------------------

BlockRecord* Registry::block_at(uint64_t offset) {
  // Matches a block's base only; an offset inside a block gives null.
  for (uint32_t i = 0, n = blocks_in_use(m_table); i < n; ++i)
    if (m_table.blocks[i].offset == offset) return &m_table.blocks[i];
  return nullptr;
}

BlockRecord* Registry::block(uint32_t id) {
  for (uint32_t i = 0, n = blocks_in_use(m_table); i < n; ++i)
    if (m_table.blocks[i].id == id) return &m_table.blocks[i];
  return nullptr;
}

AccessRecord* Registry::access(uint32_t block_id, const Holder& holder) {
  for (uint32_t i = 0, n = accesses_in_use(m_table); i < n; ++i) {
    AccessRecord& a = m_table.accesses[i];
    if (a.block_id == block_id && a.holder() == holder) return &a;
  }
  return nullptr;
}

// Records in any state count here, cached ones included.
bool Registry::has_other_access(uint32_t block_id, const Holder& holder) {
  for (uint32_t i = 0, n = accesses_in_use(m_table); i < n; ++i) {
    const AccessRecord& a = m_table.accesses[i];
    if (a.block_id == block_id && !(a.holder() == holder)) return true;
  }
  return false;
}

bool Registry::is_cached(uint32_t block_id) {
  for (uint32_t i = 0, n = accesses_in_use(m_table); i < n; ++i) {
    const AccessRecord& a = m_table.accesses[i];
    if (a.block_id == block_id && a.state == AccessState::cached) return true;
  }
  return false;
}

// Can be true together with is_cached(), when one process keeps the block cached while another
// still holds it.
bool Registry::is_held(uint32_t block_id) {
  for (uint32_t i = 0, n = accesses_in_use(m_table); i < n; ++i) {
    const AccessRecord& a = m_table.accesses[i];
    if (a.block_id == block_id && a.state != AccessState::cached) return true;
  }
  return false;
}

// First fit over the blocks in offset order. With 4096 bytes used at 0 and at 12288, a request for
// 8192 moves start to 4096, finds a gap of 12288 - 4096 = 8192 and returns 4096.
std::optional<uint64_t> Registry::find_space(uint64_t size) const {
  std::vector<const BlockRecord*> sorted;
  for (uint32_t i = 0, n = blocks_in_use(m_table); i < n; ++i) sorted.push_back(&m_table.blocks[i]);
  std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->offset < b->offset; });
  uint64_t start = 0;
  for (const BlockRecord* b : sorted) {
    // The first comparison keeps the subtraction from wrapping when a block begins before `start`.
    if (b->offset >= start && b->offset - start >= size) return start;
    start = std::max(start, b->offset + b->size);
  }
  if (start <= kArenaSize && kArenaSize - start >= size) return start;
  return std::nullopt;
}

// After 4294967295 the counter wraps to 0, which is skipped like any id in use. The search ends
// because at most 4096 ids are taken.
uint32_t Registry::take_id() {
  uint32_t id = m_table.next_id;
  while (id == 0 || block(id)) ++id;
  m_table.next_id = id + 1;
  return id;
}

// An access slot is required as well, so the new block's first access fits without a sweep, which
// would remove the block while it has none.
bool Registry::has_room() const {
  return blocks_in_use(m_table) < kMaxBlocks && accesses_in_use(m_table) < kMaxAccesses;
}

const BlockRecord* Registry::add_block(uint64_t size, uint32_t flags) {
  auto offset = find_space(size);
  if (!offset || !has_room()) {
    sweep();  // the room may be held by processes that are gone
    offset = find_space(size);
    if (!offset || !has_room()) return nullptr;
  }
  BlockRecord block{take_id(), flags, *offset, size};
  std::string name = block_file_name(block.id);
  ::unlinkat(m_folder, name.c_str(), 0);  // a leftover no block names any more
  // The file comes before the record: a death in between leaves just an orphan file, which
  // heal_table() deletes.
  UniqueFd fd(::openat(m_folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!fd || ::ftruncate(fd.get(), static_cast<off_t>(size)) != 0) {
    ::unlinkat(m_folder, name.c_str(), 0);
    return nullptr;
  }
  uint32_t index = blocks_in_use(m_table);
  m_table.blocks[index] = block;
  m_table.block_count = index + 1;
  return &m_table.blocks[index];
}

bool Registry::add_access(const AccessRecord& record) {
  if (accesses_in_use(m_table) >= kMaxAccesses) sweep();
  // Read again, since the sweep may have lowered the count.
  uint32_t index = accesses_in_use(m_table);
  if (index >= kMaxAccesses) return false;
  m_table.accesses[index] = record;
  m_table.access_count = index + 1;
  return true;
}

// `record` must point into the table's access array, as its index is computed from the address.
void Registry::remove_access(const AccessRecord* record) {
  auto index = static_cast<uint32_t>(record - m_table.accesses);
  uint32_t count = accesses_in_use(m_table);
  if (index >= count) return;
  m_table.accesses[index] = m_table.accesses[count - 1];
  m_table.access_count = count - 1;
}

// Removes the accesses `drop` picks, moving the last record into each gap.
template <typename Drop>
void Registry::remove_accesses_if(Drop drop) {
  uint32_t count = accesses_in_use(m_table);
  // `i` stays put after a removal because the record moved into the gap has not been tested yet.
  for (uint32_t i = 0; i < count;)
    if (drop(m_table.accesses[i]))
      m_table.accesses[i] = m_table.accesses[--count];
    else
      ++i;
  m_table.access_count = count;
}

void Registry::remove_block(uint32_t id) {
  remove_accesses_if([id](const AccessRecord& a) { return a.block_id == id; });
  uint32_t count = blocks_in_use(m_table);
  for (uint32_t i = 0; i < count; ++i)
    if (m_table.blocks[i].id == id) {
      m_table.blocks[i] = m_table.blocks[count - 1];
      m_table.block_count = count - 1;
      break;
    }
  ::unlinkat(m_folder, block_file_name(id).c_str(), 0);
}

// A cached or given record keeps the block too.
void Registry::remove_block_if_unheld(uint32_t id) {
  for (uint32_t i = 0, n = accesses_in_use(m_table); i < n; ++i)
    if (m_table.accesses[i].block_id == id) return;
  remove_block(id);
}

void Registry::sweep() {
  m_table.last_sweep = now_ns();
  // Remembers each answer, so a process with many records is checked once per sweep. Pid and start
  // time are compared together because a reused pid is a different process.
  std::map<Holder, bool, bool (*)(const Holder&, const Holder&)> alive(
      [](const Holder& a, const Holder& b) { return a.pid != b.pid ? a.pid < b.pid : a.start_time < b.start_time; });
  auto is_alive = [&](const Holder& h) {
    auto [it, added] = alive.try_emplace(h, false);
    if (added) it->second = process_alive(h.pid, h.start_time);
    return it->second;
  };
  remove_accesses_if([&](const AccessRecord& a) {
    // A given record needs both receiver and giver alive; a held one outlasts its giver.
    return !is_alive(a.holder()) || (a.state == AccessState::given && !is_alive(Holder{a.giver_pid, a.giver_start}));
  });
  std::vector<uint32_t> unheld;
  for (uint32_t i = 0, n = blocks_in_use(m_table); i < n; ++i) unheld.push_back(m_table.blocks[i].id);
  for (uint32_t i = 0, n = accesses_in_use(m_table); i < n; ++i) std::erase(unheld, m_table.accesses[i].block_id);
  // Works from collected ids because remove_block() reorders the block array.
  for (uint32_t id : unheld) remove_block(id);
}

void Registry::sweep_now_and_then() {
  // If the stored time lies ahead of the clock, as after a reboot, the unsigned difference wraps
  // to a huge value and a sweep runs.
  if (now_ns() - m_table.last_sweep > kSweepInterval) sweep();
}

std::vector<BlockRecord> Registry::live_blocks() {
  std::vector<BlockRecord> out;
  for (uint32_t i = 0, n = blocks_in_use(m_table); i < n; ++i) {
    const BlockRecord& b = m_table.blocks[i];
    for (uint32_t j = 0, m = accesses_in_use(m_table); j < m; ++j) {
      const AccessRecord& a = m_table.accesses[j];
      if (a.block_id == b.id && a.state != AccessState::cached) {
        out.push_back(b);
        // One matching access is enough; going on would list the block once per holder.
        break;
      }
    }
  }
  return out;
}

}  // namespace os2::ipc
