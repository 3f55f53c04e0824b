// The folders under the runtime directory that hold cross-process state:
// queue endpoints and the shared-memory registry. Each is private to the
// user (0700) and is reached through a directory descriptor, so that the
// files inside are named relative to a folder that cannot be swapped
// underneath us.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dos/ipc/result.h"
#include "dos/ipc/unique_fd.h"

namespace os2::ipc {

struct RuntimeFolder {
  std::filesystem::path path;
  UniqueFd fd;  // O_PATH descriptor of `path`
  dev_t device = 0;
  ino_t inode = 0;
  uid_t owner = 0;
};

inline constexpr const char* kQueueFolder = "queues";
inline constexpr const char* kSharedMemoryFolder = "shm";

// Opens (creating on demand) one folder below the runtime directory.
Result<RuntimeFolder> open_runtime_folder(const char* name);

// Whether the folder's path still names it, unchanged and private: one
// look at the path, for a folder kept across calls.
bool runtime_folder_current(const RuntimeFolder& folder);

// The names in a folder opened as `folder_fd` ("." and ".." too); none
// when it cannot be read.
std::vector<std::string> folder_entries(int folder_fd);

}  // namespace os2::ipc
