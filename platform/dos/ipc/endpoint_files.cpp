// Endpoint files and their lock; see endpoint_files.h.
#include "dos/ipc/endpoint_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "dos/ipc/runtime_paths.h"
#include "os2/dos.h"

namespace os2::ipc {
namespace {

// Byte 0 of the lock file stands for the name: the creator holds it
// while the queue exists. Byte 1 stands for the endpoint: its creator holds
// it, shared, for the endpoint's whole life, set aside or not, so that a
// sweep (which must take the whole file) never takes a living endpoint.
constexpr off_t kNameByte = 0;
constexpr off_t kEndpointByte = 1;

struct flock byte_range(short type, off_t start, off_t length) {
  struct flock range{};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  range.l_start = start;
  range.l_len = length;  // 0: to the end of the file
  return range;
}

struct flock name_range(short type) { return byte_range(type, kNameByte, 1); }

bool set_lock(int fd, struct flock range) {
  int rc;
  while ((rc = ::fcntl(fd, F_OFD_SETLK, &range)) != 0 && errno == EINTR) {
  }
  return rc == 0;
}

bool same_file(int fd, int folder_fd, const std::string& file) {
  FileId held = file_id(fd);
  return held.inode != 0 && names_file(folder_fd, file, held);
}

// The name's lock, or the whole file's (`whole`: nobody holds the name
// and no endpoint lives).
Result<UniqueFd> lock_endpoint(int folder_fd, const std::string& stem, bool whole) {
  struct flock range = whole ? byte_range(F_WRLCK, 0, 0) : name_range(F_WRLCK);
  std::string file = endpoint_lock_file(stem);
  // A closing creator unlinks the lock file while holding the lock, so the
  // file we locked may already be gone from the folder: then try again on
  // the file that is there now.
  for (int attempt = 0; attempt < 100; ++attempt) {
    UniqueFd fd(::openat(folder_fd, file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd) return Failure{errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_QUE_NO_MEMORY};
    if (!set_lock(fd.get(), range)) {
      if (errno != EAGAIN && errno != EACCES) return Failure{ERROR_QUE_NO_MEMORY};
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

FileId file_id(int fd) {
  struct stat st{};
  if (::fstat(fd, &st) != 0) return {};
  return {st.st_dev, st.st_ino};
}

bool names_file(int folder_fd, const std::string& file, FileId id) {
  struct stat st{};
  return ::fstatat(folder_fd, file.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_dev == id.device &&
         st.st_ino == id.inode;
}

bool lock_endpoint_file(int lock_fd) { return set_lock(lock_fd, name_range(F_WRLCK)); }

void unlock_endpoint_file(int lock_fd) { set_lock(lock_fd, name_range(F_UNLCK)); }

bool endpoint_claimed(int folder_fd, const std::string& stem) {
  UniqueFd fd(::openat(folder_fd, endpoint_lock_file(stem).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  struct flock range = name_range(F_WRLCK);
  return fd && ::fcntl(fd.get(), F_OFD_GETLK, &range) == 0 && range.l_type != F_UNLCK;
}

Result<UniqueFd> claim_endpoint(int folder_fd, const std::string& stem) {
  auto lock = lock_endpoint(folder_fd, stem, false);
  if (lock && !set_lock(lock.value().get(), byte_range(F_RDLCK, kEndpointByte, 1)))
    return Failure{ERROR_QUE_NO_MEMORY};
  return lock;
}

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
  auto lock = lock_endpoint(folder_fd, stem, true);
  if (lock) remove_endpoint_files(folder_fd, stem);
}

}  // namespace os2::ipc
