// The reading end of a queue; see queue_endpoint.h.
#include "dos/ipc/queue_endpoint.h"

#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "dos/ipc/endpoint_files.h"
#include "dos/ipc/process_identity.h"
#include "dos/ipc/queue_name.h"
#include "dos/ipc/runtime_paths.h"
#include "dos/ipc/socket_address.h"
#include "os2/dos.h"

namespace os2::ipc {

struct QueueEndpoint::Parts {
  RuntimeFolder folder;
  std::string stem;
  UniqueFd lock;
  FileId lock_id;
  FileId socket_id;
  UniqueFd listener;
  UniqueFd epoll;
  UniqueFd wake;
};

namespace {

bool watch(int epoll_fd, int fd) {
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.fd = fd;
  return ::epoll_ctl(epoll_fd, EPOLL_CTL_ADD, fd, &event) == 0;
}

Result<UniqueFd> listen_at(int folder_fd, const std::string& file, FileId& bound_file) {
  UniqueFd fd(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!fd) return Failure{ERROR_QUE_NO_MEMORY};
  int on = 1;
  if (::setsockopt(fd.get(), SOL_SOCKET, SO_PASSCRED, &on, sizeof on) != 0) return Failure{ERROR_QUE_NO_MEMORY};
  auto address = socket_address_in(folder_fd, file);
  if (!address) return Failure{address.error()};
  // The name is ours (we hold its lock): a socket file in the way was left
  // by a creator that died without closing.
  bool bound = ::bind(fd.get(), address.value().get(), address.value().length) == 0;
  if (!bound && errno == EADDRINUSE && ::unlinkat(folder_fd, file.c_str(), 0) == 0)
    bound = ::bind(fd.get(), address.value().get(), address.value().length) == 0;
  if (!bound) return Failure{ERROR_QUE_NO_MEMORY};
  // The folder is private already; the file mode says so again.
  struct stat st{};
  if (::fchmodat(folder_fd, file.c_str(), 0600, 0) != 0 ||
      ::fstatat(folder_fd, file.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
    return Failure{ERROR_QUE_NO_MEMORY};
  bound_file = {st.st_dev, st.st_ino};
  if (::listen(fd.get(), SOMAXCONN) != 0) return Failure{ERROR_QUE_NO_MEMORY};
  return fd;
}

}  // namespace

Result<std::shared_ptr<QueueEndpoint>> QueueEndpoint::create(const std::string& canonical, QueueOrder order) {
  auto folder = open_runtime_folder(kQueueFolder);
  if (!folder) return Failure{folder.error()};
  Parts parts;
  parts.folder = std::move(folder.value());
  parts.stem = endpoint_stem(canonical);
  auto lock = claim_endpoint(parts.folder.fd.get(), parts.stem);
  if (!lock) return Failure{lock.error()};
  parts.lock = std::move(lock.value());
  parts.lock_id = file_id(parts.lock.get());
  auto listener = listen_at(parts.folder.fd.get(), endpoint_socket_file(parts.stem), parts.socket_id);
  parts.epoll.reset(::epoll_create1(EPOLL_CLOEXEC));
  parts.wake.reset(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
  if (!listener || !parts.epoll || !parts.wake) {
    remove_endpoint_files(parts.folder.fd.get(), parts.stem);
    return Failure{listener ? ERROR_QUE_NO_MEMORY : listener.error()};
  }
  parts.listener = std::move(listener.value());
  if (!watch(parts.epoll.get(), parts.listener.get()) || !watch(parts.epoll.get(), parts.wake.get())) {
    remove_endpoint_files(parts.folder.fd.get(), parts.stem);
    return Failure{ERROR_QUE_NO_MEMORY};
  }
  return std::shared_ptr<QueueEndpoint>(new QueueEndpoint(std::move(parts), order));
}

QueueEndpoint::QueueEndpoint(Parts parts, QueueOrder order)
    : m_order(order),
      m_creator(static_cast<pid_t>(current_process_id())),
      m_owner_uid(::geteuid()),
      m_folder(std::move(parts.folder)),
      m_stem(std::move(parts.stem)),
      m_lock(std::move(parts.lock)),
      m_lock_id(parts.lock_id),
      m_socket_id(parts.socket_id),
      m_listener(std::move(parts.listener)),
      m_epoll(std::move(parts.epoll)),
      m_wake(std::move(parts.wake)) {}

QueueEndpoint::~QueueEndpoint() { close(); }

Result<QueueElement> QueueEndpoint::read(ReadWait wait, uint32_t incarnation) {
  struct Reading {
    QueueEndpoint& endpoint;
    explicit Reading(QueueEndpoint& e) : endpoint(e) {
      std::lock_guard lock(endpoint.m_mutex);
      ++endpoint.m_readers;
    }
    ~Reading() {
      std::lock_guard lock(endpoint.m_mutex);
      --endpoint.m_readers;
    }
  } reading(*this);
  // What the last wait returned, handled under the lock: a wait that found
  // something needs no second look.
  Activity activity;
  for (;;) {
    int limit_ms;
    {
      std::lock_guard lock(m_mutex);
      if (m_closed || m_aside || m_incarnation != incarnation) return Failure{ERROR_QUE_INVALID_HANDLE};
      // With nothing collected yet, a reader that may wait goes straight
      // to the wait, which returns at once when something is ready.
      if (activity.waited)
        take_activity_locked(activity);
      else if (wait == ReadWait::no_wait || !m_elements.empty())
        collect_locked();
      if (!m_elements.empty()) {
        QueueElement element = m_elements.front();
        m_elements.pop_front();
        update_wake_locked();
        return element;
      }
      if (wait == ReadWait::no_wait) return Failure{ERROR_QUE_EMPTY};
      limit_ms = wait_limit_ms_locked();
    }
    wait_for_activity(limit_ms, activity);
  }
}

APIRET QueueEndpoint::write_local(const QueueElement& element, uint32_t incarnation) {
  std::lock_guard lock(m_mutex);
  if (m_closed || m_aside || m_incarnation != incarnation) return ERROR_QUE_INVALID_HANDLE;
  collect_locked();  // whatever other writers sent first stays ahead
  std::vector<QueueElement> batch{element};
  insert_locked(batch);
  update_wake_locked();
  return NO_ERROR;
}

void QueueEndpoint::close() {
  std::lock_guard lock(m_mutex);
  if (m_closed) return;
  m_closed = true;
  m_writers.clear();
  m_peer_writers.clear();
  m_listener.reset();
  // A forked child inherits the endpoint but must not delete its parent's
  // queue; a set-aside one's files are ours to remove only while nobody
  // else took the name.
  if (static_cast<pid_t>(current_process_id()) == m_creator &&
      (!m_aside || (lock_endpoint_file(m_lock.get()) && owns_files_locked())))
    remove_endpoint_files(m_folder.fd.get(), m_stem);
  m_lock.reset();
  m_elements.clear();
  update_wake_locked();
}

bool QueueEndpoint::owns_files_locked() const {
  int folder = m_folder.fd.get();
  return names_file(folder, endpoint_lock_file(m_stem), m_lock_id) &&
         names_file(folder, endpoint_socket_file(m_stem), m_socket_id);
}

bool QueueEndpoint::set_aside() {
  std::lock_guard lock(m_mutex);
  if (m_closed || m_aside || m_readers > 0 || m_accept_pause != AcceptPause::none ||
      static_cast<pid_t>(current_process_id()) != m_creator)
    return false;
  // What writers sent and the owner never read goes when the endpoint
  // comes back (bring_back); what was read already goes now.
  m_elements.clear();
  tell_writers_locked(kNoticeSetAside, writer_fds_locked());
  m_aside = true;
  ++m_incarnation;
  update_wake_locked();
  // Last, so that the queue is over before its name is free.
  unlock_endpoint_file(m_lock.get());
  return true;
}

bool QueueEndpoint::bring_back(QueueOrder order) {
  std::lock_guard lock(m_mutex);
  if (m_closed || !m_aside || !runtime_folder_current(m_folder)) return false;
  // The name is ours again only if nobody holds it and both files are
  // still the ones we made: another creator may have bound over the
  // socket, or a sweep removed the files.
  if (!lock_endpoint_file(m_lock.get())) return false;
  if (!owns_files_locked()) {
    unlock_endpoint_file(m_lock.get());
    return false;
  }
  // Whoever reached the endpoint before now came to a queue that is over.
  std::vector<int> before = writer_fds_locked();
  discard_pending_locked();
  std::vector<int> late;
  for (int fd : writer_fds_locked())
    if (std::find(before.begin(), before.end(), fd) == before.end()) late.push_back(fd);
  tell_writers_locked(kNoticeSetAside, late);
  m_aside = false;
  m_order = order;
  tell_writers_locked(kNoticeBack, writer_fds_locked());
  return true;
}

void QueueEndpoint::discard_pending_locked() {
  collect_locked();
  m_elements.clear();
  update_wake_locked();
}

std::vector<int> QueueEndpoint::writer_fds_locked() const {
  std::vector<int> fds;
  for (const auto& [fd, writer] : m_writers) fds.push_back(fd);
  return fds;
}

void QueueEndpoint::tell_writers_locked(char notice, const std::vector<int>& writers) {
  for (int fd : writers) {
    ssize_t sent;
    while ((sent = ::send(fd, &notice, 1, MSG_NOSIGNAL | MSG_DONTWAIT)) < 0 && errno == EINTR) {
    }
    // A writer that cannot be told (it never reads its notices) is cut
    // off: a hang-up says the same, for good.
    if (sent != 1) drop_writer_locked(fd);
  }
}

void QueueEndpoint::collect_locked() {
  Activity activity;
  activity.count = ::epoll_wait(m_epoll.get(), activity.events, Activity::kMax, 0);
  take_activity_locked(activity);
}

void QueueEndpoint::take_activity_locked(const Activity& activity) {
  if (m_accept_pause == AcceptPause::no_descriptors && std::chrono::steady_clock::now() >= m_accept_retry)
    resume_accepting_locked();
  std::vector<QueueElement> batch;
  for (int i = 0; i < activity.count; ++i) {
    int fd = activity.events[i].data.fd;
    // Events of a wait outside the lock may name a writer another reader
    // has dropped since: only the descriptors we hold now are looked at.
    if (fd == m_listener.get())
      accept_writers_locked(batch);
    else if (m_writers.count(fd))
      drain_writer_locked(fd, batch);
  }
  insert_locked(batch);
  if (activity.count == Activity::kMax) collect_locked();  // more may be ready
}

void QueueEndpoint::accept_writers_locked(std::vector<QueueElement>& batch) {
  for (;;) {
    UniqueFd fd(::accept4(m_listener.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (!fd) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) return;
      // Out of descriptors (or kernel memory): the connection stays
      // pending, so the listener stays readable and every wait would end
      // at once. Stop watching it for a while instead of spinning.
      pause_accepting_locked(AcceptPause::no_descriptors);
      return;
    }
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(fd.get(), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || !admit_locked(peer.pid)) continue;
    int on = 1;
    ::setsockopt(fd.get(), SOL_SOCKET, SO_PASSCRED, &on, sizeof on);
    if (!watch(m_epoll.get(), fd.get())) continue;
    int key = fd.get();
    m_writers.emplace(key, Writer{std::move(fd), peer.pid});
    ++m_peer_writers[peer.pid];
    // What it sent before we accepted it is due now, not on the next look.
    drain_writer_locked(key, batch);
  }
}

bool QueueEndpoint::admit_locked(pid_t peer) {
  size_t held = m_peer_writers.count(peer) ? m_peer_writers[peer] : 0;
  if (held >= kMaxWritersPerPeer) return false;
  if (m_writers.size() < kMaxWriters) return true;
  auto greediest = std::max_element(m_peer_writers.begin(), m_peer_writers.end(),
                                    [](const auto& a, const auto& b) { return a.second < b.second; });
  if (greediest == m_peer_writers.end() || greediest->second <= held + 1) return false;
  pid_t loser = greediest->first;
  auto victim = std::find_if(m_writers.begin(), m_writers.end(), [&](const auto& w) { return w.second.peer == loser; });
  drop_writer_locked(victim->first);
  return true;
}

void QueueEndpoint::pause_accepting_locked(AcceptPause why) {
  if (m_accept_pause == AcceptPause::none) ::epoll_ctl(m_epoll.get(), EPOLL_CTL_DEL, m_listener.get(), nullptr);
  m_accept_pause = why;
  if (why == AcceptPause::no_descriptors)
    m_accept_retry = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAcceptRetryMs);
}

void QueueEndpoint::resume_accepting_locked() {
  if (m_accept_pause == AcceptPause::none || m_closed) return;
  if (watch(m_epoll.get(), m_listener.get())) m_accept_pause = AcceptPause::none;
}

int QueueEndpoint::wait_limit_ms_locked() const {
  return m_accept_pause == AcceptPause::no_descriptors ? kAcceptRetryMs : -1;
}

namespace {

enum class Received { more, drained, cut_off };

// One record as it arrived, with room to see that it was too long.
struct Slot {
  alignas(WireElement) unsigned char buffer[sizeof(WireElement) + 8];
  alignas(cmsghdr) unsigned char control[CMSG_SPACE(sizeof(ucred))];
  iovec iov;
};

// Takes what one writer has sent, up to kBatch records in one call, and
// checks each: exact size, our magic, a priority in range, and a sender of
// the owner's user according to the kernel. Another user's record, or the
// writer hanging up, cuts the writer off.
Received receive_some(int fd, uid_t owner, std::vector<QueueElement>& batch) {
  constexpr unsigned kBatch = 8;
  Slot slots[kBatch];
  mmsghdr messages[kBatch]{};
  for (unsigned i = 0; i < kBatch; ++i) {
    slots[i].iov = {slots[i].buffer, sizeof slots[i].buffer};
    messages[i].msg_hdr.msg_iov = &slots[i].iov;
    messages[i].msg_hdr.msg_iovlen = 1;
    messages[i].msg_hdr.msg_control = slots[i].control;
    messages[i].msg_hdr.msg_controllen = sizeof slots[i].control;
  }
  int got = ::recvmmsg(fd, messages, kBatch, MSG_DONTWAIT | MSG_CMSG_CLOEXEC, nullptr);
  if (got < 0) return errno == EAGAIN || errno == EINTR ? Received::drained : Received::cut_off;
  for (int i = 0; i < got; ++i) {
    msghdr& message = messages[i].msg_hdr;
    if (messages[i].msg_len == 0) return Received::cut_off;  // hung up
    const ucred* credentials = nullptr;
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c))
      if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_CREDENTIALS && c->cmsg_len == CMSG_LEN(sizeof(ucred)))
        credentials = reinterpret_cast<const ucred*>(CMSG_DATA(c));
    if (!credentials || credentials->uid != owner) return Received::cut_off;
    WireElement wire;
    if (messages[i].msg_len != sizeof wire || (message.msg_flags & (MSG_TRUNC | MSG_CTRUNC))) continue;
    std::memcpy(&wire, slots[i].buffer, sizeof wire);
    if (wire.magic != kWireMagic || wire.priority > kMaxPriority) continue;
    batch.push_back(QueueElement{static_cast<PID>(credentials->pid), wire.request, wire.length, wire.address,
                                 wire.priority, wire.stamp});
  }
  return got == static_cast<int>(kBatch) ? Received::more : Received::drained;
}

}  // namespace

void QueueEndpoint::drain_writer_locked(int fd, std::vector<QueueElement>& batch) {
  Received received;
  while ((received = receive_some(fd, m_owner_uid, batch)) == Received::more) {
  }
  // Another user's element never reaches the queue, and that sender is cut off.
  if (received == Received::cut_off) drop_writer_locked(fd);
}

void QueueEndpoint::drop_writer_locked(int fd) {
  auto it = m_writers.find(fd);
  if (it == m_writers.end()) return;
  ::epoll_ctl(m_epoll.get(), EPOLL_CTL_DEL, fd, nullptr);
  if (auto held = m_peer_writers.find(it->second.peer); held != m_peer_writers.end() && --held->second == 0)
    m_peer_writers.erase(held);
  m_writers.erase(it);
  resume_accepting_locked();  // a descriptor is free again
}

void QueueEndpoint::insert_locked(std::vector<QueueElement>& batch) {
  std::stable_sort(batch.begin(), batch.end(), [](const auto& a, const auto& b) { return a.stamp < b.stamp; });
  for (const QueueElement& element : batch) {
    switch (m_order) {
      case QueueOrder::fifo: m_elements.push_back(element); break;
      case QueueOrder::lifo: m_elements.push_front(element); break;
      case QueueOrder::priority: {
        // Higher priority first; equal priorities keep their arrival order.
        auto at = std::find_if(m_elements.begin(), m_elements.end(),
                               [&](const auto& queued) { return queued.priority < element.priority; });
        m_elements.insert(at, element);
        break;
      }
    }
  }
}

void QueueEndpoint::update_wake_locked() {
  bool wanted = m_closed || !m_elements.empty();
  if (wanted == m_wake_set) return;
  uint64_t value = 1;
  ssize_t done = wanted ? ::write(m_wake.get(), &value, sizeof value) : ::read(m_wake.get(), &value, sizeof value);
  if (done == static_cast<ssize_t>(sizeof value)) m_wake_set = wanted;
}

void QueueEndpoint::wait_for_activity(int limit_ms, Activity& activity) const {
  while ((activity.count = ::epoll_wait(m_epoll.get(), activity.events, Activity::kMax, limit_ms)) < 0 &&
         errno == EINTR) {
  }
  activity.count = std::max(activity.count, 0);
  activity.waited = true;
}

}  // namespace os2::ipc
