// The layout of the shared-memory registry's file (shared_registry.h): one
// fixed-size table, mapped by every process of the user that uses shared
// memory. Only the registry's own code and tests that damage the file on
// purpose look at it directly.
#pragma once

#include <pthread.h>

#include <cstdint>

#include "dos/ipc/shared_registry.h"

namespace os2::ipc {

inline constexpr uint32_t kTableMagic = 0x4d485351;  // "QSHM"
inline constexpr uint32_t kTableVersion = 2;
inline constexpr const char* kTableFile = "table";

struct RegistryTable {
  uint32_t magic;
  uint32_t version;
  uint64_t table_size;  // sizeof(RegistryTable) of the writer
  pthread_mutex_t mutex;
  uint32_t next_id;
  uint32_t block_count;   // may hold anything: read through blocks_in_use()
  uint32_t access_count;  // likewise: accesses_in_use()
  uint32_t reserved;
  uint64_t last_sweep;  // CLOCK_MONOTONIC nanoseconds
  BlockRecord blocks[kMaxBlocks];
  AccessRecord accesses[kMaxAccesses];
};

// The counts as far as the arrays reach, each read once: another process
// may write anything there, even while we hold the lock.
uint32_t blocks_in_use(const RegistryTable& table);
uint32_t accesses_in_use(const RegistryTable& table);

// Makes the table consistent again: after a holder of the lock died in the
// middle of a change, or when the table was written by someone else. Drops
// what cannot be sound rather than guessing.
void heal_table(RegistryTable& table, int folder_fd);

}  // namespace os2::ipc
