// Endpoint files and their lock; see endpoint_files.h.
#include "dos/ipc/endpoint_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "dos/ipc/runtime_paths.h"
#include "os2/dos.h"

namespace os2::ipc {
namespace {

bool same_file(int fd, int folder_fd, const std::string& file) {
  struct stat held{}, named{};
  if (::fstat(fd, &held) != 0) return false;
  if (::fstatat(folder_fd, file.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) return false;
  return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

Result<UniqueFd> lock_endpoint(int folder_fd, const std::string& stem) {
  std::string file = endpoint_lock_file(stem);
  // A closing creator unlinks the lock file while holding the lock, so the
  // file we locked may already be gone from the folder: then try again on
  // the file that is there now.
  for (int attempt = 0; attempt < 100; ++attempt) {
    UniqueFd fd(::openat(folder_fd, file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd) return Failure{errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_QUE_NO_MEMORY};
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK) return Failure{ERROR_QUE_NO_MEMORY};
      // Held by a sweep that is removing it (the creator died): the next
      // file at the name is free. Held by a living creator: the name is taken.
      if (same_file(fd.get(), folder_fd, file)) return Failure{ERROR_QUE_DUPLICATE};
      continue;
    }
    if (same_file(fd.get(), folder_fd, file)) return fd;
  }
  return Failure{ERROR_QUE_DUPLICATE};
}

}  // namespace

std::string endpoint_socket_file(const std::string& stem) { return stem + ".sock"; }
std::string endpoint_lock_file(const std::string& stem) { return stem + ".lock"; }

Result<UniqueFd> claim_endpoint(int folder_fd, const std::string& stem) { return lock_endpoint(folder_fd, stem); }

void remove_endpoint_files(int folder_fd, const std::string& stem) {
  ::unlinkat(folder_fd, endpoint_socket_file(stem).c_str(), 0);
  ::unlinkat(folder_fd, endpoint_lock_file(stem).c_str(), 0);
}

void sweep_dead_endpoints(int folder_fd) {
  const std::string suffix = endpoint_lock_file("");
  std::vector<std::string> stems;
  for (const std::string& name : folder_entries(folder_fd))
    if (name.size() > suffix.size() && name.ends_with(suffix))
      stems.push_back(name.substr(0, name.size() - suffix.size()));
  // A living creator holds its lock: only the dead ones' files go.
  for (const std::string& stem : stems) reclaim_stale_endpoint(folder_fd, stem);
}

void reclaim_stale_endpoint(int folder_fd, const std::string& stem) {
  struct stat st{};
  if (::fstatat(folder_fd, endpoint_lock_file(stem).c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return;
  auto lock = lock_endpoint(folder_fd, stem);
  if (lock) remove_endpoint_files(folder_fd, stem);
}

}  // namespace os2::ipc
