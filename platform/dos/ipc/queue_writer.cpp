// The writing end of a queue; see queue_writer.h.
#include "dos/ipc/queue_writer.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "dos/ipc/endpoint_files.h"
#include "dos/ipc/process_identity.h"
#include "dos/ipc/queue_name.h"
#include "dos/ipc/runtime_paths.h"
#include "dos/ipc/socket_address.h"
#include "os2/dos.h"

namespace os2::ipc {
namespace {

constexpr int kSendBuffer = 1 << 20;

APIRET connect_failure(int error) {
  switch (error) {
    case EACCES:
    case EPERM: return ERROR_ACCESS_DENIED;
    case EAGAIN: return ERROR_QUE_NO_MEMORY;  // the creator has not taken its pending writers yet
    default: return ERROR_QUE_NAME_NOT_EXIST;  // no file, or a file nobody listens on
  }
}

}  // namespace

Result<std::shared_ptr<QueueWriter>> QueueWriter::open(const std::string& canonical) {
  auto folder = open_runtime_folder(kQueueFolder);
  if (!folder) return Failure{folder.error()};
  int folder_fd = folder.value().fd.get();
  std::string stem = endpoint_stem(canonical);
  auto address = socket_address_in(folder_fd, endpoint_socket_file(stem));
  if (!address) return Failure{address.error()};
  UniqueFd fd(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!fd) return Failure{ERROR_QUE_NO_MEMORY};
  // Credentials ride on every element, so the reader can check the sender
  // as it is when it writes, not only as it was when it connected.
  int on = 1;
  ::setsockopt(fd.get(), SOL_SOCKET, SO_PASSCRED, &on, sizeof on);
  // Elements wait in this socket's send buffer until the creator reads; the
  // default holds under three hundred. The kernel caps the request.
  int buffer = kSendBuffer;
  ::setsockopt(fd.get(), SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
  while (::connect(fd.get(), address.value().get(), address.value().length) != 0) {
    if (errno == EINTR) continue;
    APIRET failure = connect_failure(errno);
    // Nobody listens: tidy up after a creator that died, if that is what happened.
    if (failure == ERROR_QUE_NAME_NOT_EXIST) reclaim_stale_endpoint(folder_fd, stem);
    return Failure{failure};
  }
  ucred peer{};
  socklen_t size = sizeof peer;
  if (::getsockopt(fd.get(), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) return Failure{ERROR_QUE_NAME_NOT_EXIST};
  // Only an endpoint of our own user is a queue of ours.
  if (peer.uid != ::geteuid()) return Failure{ERROR_ACCESS_DENIED};
  // A creator that set its queue aside still listens, but has let go of
  // the name: there is no queue.
  if (!endpoint_claimed(folder_fd, stem)) return Failure{ERROR_QUE_NAME_NOT_EXIST};
  return std::shared_ptr<QueueWriter>(new QueueWriter(std::move(fd), static_cast<PID>(peer.pid)));
}

QueueWriter::QueueWriter(UniqueFd socket, PID creator)
    : m_socket(std::move(socket)), m_creator(creator), m_process(current_process_id()) {}

bool QueueWriter::made_here() const { return m_process == current_process_id(); }

void QueueWriter::read_notices_locked() {
  // Notices come in pairs at most between two looks: one call takes them
  // all, and tells by taking fewer than it had room for that none is left.
  constexpr unsigned kBatch = 8;
  while (!m_gone) {
    char notices[kBatch][8];
    iovec slots[kBatch];
    mmsghdr messages[kBatch]{};
    for (unsigned i = 0; i < kBatch; ++i) {
      slots[i] = {notices[i], sizeof notices[i]};
      messages[i].msg_hdr.msg_iov = &slots[i];
      messages[i].msg_hdr.msg_iovlen = 1;
    }
    int got = ::recvmmsg(m_socket.get(), messages, kBatch, MSG_DONTWAIT, nullptr);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (got <= 0) {
      m_gone = true;
      return;
    }
    for (int i = 0; i < got && !m_gone; ++i) {
      if (messages[i].msg_len == 0) {
        m_gone = true;  // hung up: the creator deleted the queue or died
      } else if (notices[i][0] == kNoticeSetAside) {
        ++m_set_asides;
        m_aside = true;
      } else if (notices[i][0] == kNoticeBack) {
        m_aside = false;
      }
    }
    if (got < static_cast<int>(kBatch)) return;
  }
}

std::optional<uint32_t> QueueWriter::incarnation() {
  std::lock_guard lock(m_mutex);
  read_notices_locked();
  if (m_gone || m_aside) return std::nullopt;
  return m_set_asides;
}

APIRET QueueWriter::write(uint32_t incarnation, ULONG request, ULONG length, uint64_t address, ULONG priority) {
  WireElement wire{kWireMagic, request, length, priority, address, monotonic_stamp()};
  std::lock_guard lock(m_mutex);
  read_notices_locked();
  if (m_gone || m_aside || m_set_asides != incarnation) return ERROR_QUE_INVALID_HANDLE;
  for (;;) {
    ssize_t sent = ::send(m_socket.get(), &wire, sizeof wire, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent == static_cast<ssize_t>(sizeof wire)) return NO_ERROR;
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0 && (errno == EAGAIN || errno == ENOBUFS)) return ERROR_QUE_NO_MEMORY;
    m_gone = true;
    return ERROR_QUE_INVALID_HANDLE;
  }
}

}  // namespace os2::ipc
