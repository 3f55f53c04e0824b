// The cross-process record of giveable shared memory: which blocks exist,
// where in the arena each lies, and which processes hold or were given
// each. It is one fixed-size table in a file under the runtime directory,
// mapped by every process that uses shared memory and changed in place
// under a robust process-shared mutex, next to one backing file per block.
//
// Any process of the user can write the table, so nothing read from it is
// trusted: every count is bounded by the arrays and every record is
// checked before a block is mapped. Opening and locking the table, and
// what happens when it is replaced, removed, cut short or held for ever,
// are in registry_lock.cpp.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dos/ipc/result.h"

namespace os2::ipc {

struct BlockRecord {
  uint32_t id;       // names the backing file; never 0
  uint32_t flags;    // the allocation flags (OBJ_GIVEABLE, OBJ_GETTABLE, PAG_*)
  uint64_t offset;   // from the arena's base
  uint64_t size;     // whole pages
};

struct Holder {
  uint32_t pid;
  uint64_t start_time;  // with pid, tells a living process from a reused pid
  bool operator==(const Holder&) const = default;
};

enum class AccessState : uint32_t {
  held = 1,     // allocated, taken with DosGetSharedMem, or received with a queue element
  given = 2,    // given, not taken yet: lasts only while the giver lives
  cached = 3,   // freed by its last holder, kept mapped there for its next allocation
};

struct AccessRecord {
  uint32_t block_id;
  uint32_t pid;
  uint64_t start_time;
  uint32_t rights;  // PAG_READ, PAG_WRITE, PAG_EXECUTE
  AccessState state;
  uint64_t giver_start;
  uint32_t giver_pid;  // for `given`: who gave it
  uint32_t reserved;

  Holder holder() const { return {pid, start_time}; }
};

// Room in the table; allocation fails with ERROR_NOT_ENOUGH_MEMORY past it.
inline constexpr uint32_t kMaxBlocks = 4096;
inline constexpr uint32_t kMaxAccesses = 8192;

// Whether a block record describes pages inside the arena, so that mapping
// it can never cover anything but the arena's own reservation.
bool block_record_sound(const BlockRecord& block);

struct RegistryTable;

// The table while locked: lookups hand out pointers into shared memory that
// stay valid until the lock goes or the table is changed.
class Registry {
 public:
  explicit Registry(RegistryTable& table, int folder) : m_table(table), m_folder(folder) {}

  int folder() const { return m_folder; }
  BlockRecord* block_at(uint64_t offset);
  BlockRecord* block(uint32_t id);
  AccessRecord* access(uint32_t block_id, const Holder& holder);
  bool has_other_access(uint32_t block_id, const Holder& holder);
  bool is_cached(uint32_t block_id);
  // Whether some process holds the block or was given it.
  bool is_held(uint32_t block_id);

  // A new block of `size` bytes with its backing file; null when the arena
  // or the table is full even after a sweep.
  const BlockRecord* add_block(uint64_t size, uint32_t flags);
  bool add_access(const AccessRecord& record);
  void remove_access(const AccessRecord* record);
  // Removes the block, its accesses and its backing file.
  void remove_block(uint32_t id);
  // Removes the block when no record of any kind is left for it.
  void remove_block_if_unheld(uint32_t id);

  // Drops the records of processes that are gone (and the given records of
  // givers that are gone), then the blocks nobody holds any more.
  void sweep();
  // Sweeps when the last sweep lies more than a second back.
  void sweep_now_and_then();
  // The blocks some process holds or was given (cached ones do not count).
  std::vector<BlockRecord> live_blocks();

 private:
  std::optional<uint64_t> find_space(uint64_t size) const;
  uint32_t take_id();
  bool has_room() const;
  template <typename Drop>
  void remove_accesses_if(Drop drop);

  RegistryTable& m_table;
  int m_folder;
};

// The registry of the current runtime directory, locked for as long as this
// object lives.
class RegistryLock {
 public:
  static Result<RegistryLock> acquire();
  RegistryLock(RegistryLock&& other) noexcept;
  RegistryLock(const RegistryLock&) = delete;
  ~RegistryLock();

  Registry& registry() { return m_registry; }

 private:
  RegistryLock(RegistryTable& table, int folder) : m_table(&table), m_registry(table, folder) {}
  RegistryTable* m_table;
  Registry m_registry;
};

// Identifies the runtime directory the registry belongs to; changes when a
// test points XDG_RUNTIME_DIR elsewhere.
std::string registry_key();

std::string block_file_name(uint32_t id);

}  // namespace os2::ipc
