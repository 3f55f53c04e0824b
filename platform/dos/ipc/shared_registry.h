// The cross-process record of giveable shared memory: which blocks exist,
// where in the arena each lies, and which processes may access each. It is
// a small file under the runtime directory, changed only under an flock
// and replaced atomically, next to one backing file per block.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dos/ipc/result.h"
#include "dos/ipc/unique_fd.h"

namespace os2::ipc {

struct BlockRecord {
  uint32_t id;       // names the backing file; never 0
  uint32_t flags;    // the allocation flags (OBJ_GIVEABLE, OBJ_GETTABLE, PAG_*)
  uint64_t offset;   // from the arena's base
  uint64_t size;     // whole pages
};
static_assert(sizeof(BlockRecord) == 24, "registry block record layout changed");

struct AccessRecord {
  uint32_t block_id;
  uint32_t pid;
  uint64_t start_time;  // with pid, tells a living holder from a reused pid
  uint32_t rights;      // PAG_READ, PAG_WRITE, PAG_EXECUTE
  uint32_t reserved;
};
static_assert(sizeof(AccessRecord) == 24, "registry access record layout changed");

struct Holder {
  uint32_t pid;
  uint64_t start_time;
};

class Registry {
 public:
  std::vector<BlockRecord> blocks;
  std::vector<AccessRecord> accesses;
  uint32_t next_id = 1;

  const BlockRecord* block_containing(uint64_t offset) const;
  const BlockRecord* block(uint32_t id) const;
  const AccessRecord* access(uint32_t block_id, const Holder& holder) const;
  std::optional<uint64_t> find_space(uint64_t size, uint64_t limit) const;
  uint32_t take_id();

  void grant(uint32_t block_id, const Holder& holder, uint32_t rights);
  void revoke(uint32_t block_id, const Holder& holder);
  // Drops the accesses of processes that are gone, then the blocks nobody holds.
  void sweep();
};

// One change to the registry: the constructor takes the lock and loads,
// commit() writes back and deletes the files of blocks that went.
class RegistryTransaction {
 public:
  static Result<RegistryTransaction> begin();

  Registry& registry() { return m_registry; }
  int folder() const { return m_folder.get(); }
  APIRET commit();

 private:
  RegistryTransaction(UniqueFd folder, UniqueFd lock) : m_folder(std::move(folder)), m_lock(std::move(lock)) {}
  bool load();

  UniqueFd m_folder;
  UniqueFd m_lock;  // flock held until the transaction goes
  Registry m_registry;
};

std::string block_file_name(uint32_t id);

}  // namespace os2::ipc
