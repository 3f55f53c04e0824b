// Builds socket addresses relative to a folder descriptor; see socket_address.h.
#include "dos/ipc/socket_address.h"

#include <cstddef>
#include <cstring>

namespace os2::ipc {

// Joins the folder descriptor and file name into a path that resolves only in this process and
// while folder_fd stays open.
Result<SocketAddress> socket_address_in(int folder_fd, const std::string& file) {
  std::string path = "/proc/self/fd/" + std::to_string(folder_fd) + "/" + file;
  SocketAddress out;
  // Equality fails too: the terminating zero copied below needs a byte.
  if (path.size() >= sizeof(out.address.sun_path)) return Failure{ERROR_INVALID_NAME};
  out.address.sun_family = AF_UNIX;
  std::memcpy(out.address.sun_path, path.c_str(), path.size() + 1);
  out.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
  return out;
}

}  // namespace os2::ipc
