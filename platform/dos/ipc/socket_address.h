// Unix-domain socket addresses for endpoint files. A socket path is limited
// to about a hundred bytes, so the address names the file through the
// process's descriptor of its folder (/proc/self/fd/N/file), which keeps it
// short however deep the runtime directory is.
#pragma once

#include <sys/socket.h>
#include <sys/un.h>

#include <string>

#include "dos/ipc/result.h"

namespace os2::ipc {

struct SocketAddress {
  sockaddr_un address{};
  socklen_t length = 0;
  const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&address); }
};

Result<SocketAddress> socket_address_in(int folder_fd, const std::string& file);

}  // namespace os2::ipc
