// Claims an endpoint's lock file; see endpoint_lock.h.
#include "dos/ipc/endpoint_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>

#include "os2/dos.h"

namespace os2::ipc {
namespace {

bool same_file(int fd, int folder_fd, const std::string& file) {
  struct stat held{}, named{};
  if (::fstat(fd, &held) != 0) return false;
  if (::fstatat(folder_fd, file.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) return false;
  return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

}  // namespace

Result<UniqueFd> claim_endpoint_lock(int folder_fd, const std::string& file) {
  // A closing creator unlinks the lock file while holding the lock, so the
  // file we locked may already be gone from the folder: then try again on
  // the file that is there now.
  for (int attempt = 0; attempt < 100; ++attempt) {
    UniqueFd fd(::openat(folder_fd, file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd) return Failure{errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_QUE_NO_MEMORY};
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
      if (errno == EWOULDBLOCK) return Failure{ERROR_QUE_DUPLICATE};
      return Failure{ERROR_QUE_NO_MEMORY};
    }
    if (same_file(fd.get(), folder_fd, file)) return fd;
  }
  return Failure{ERROR_QUE_DUPLICATE};
}

}  // namespace os2::ipc
