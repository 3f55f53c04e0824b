// See fd_io.h.
#include "core/fd_io.h"

#include <unistd.h>

#include <cerrno>

namespace os2 {

bool write_all(int fd, const void* data, size_t size) {
  const char* bytes = static_cast<const char*>(data);
  size_t done = 0;
  while (done < size) {
    ssize_t put = ::write(fd, bytes + done, size - done);
    if (put < 0 && errno == EINTR) continue;
    // A result of zero fails like an error, since retrying a write that takes nothing could loop
    // forever.
    if (put <= 0) return false;
    done += static_cast<size_t>(put);
  }
  return true;
}

}  // namespace os2
