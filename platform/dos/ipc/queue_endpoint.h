// The reading end of a queue, held by the process that created it. Writers
// in any process of the same user connect to its socket; the endpoint
// collects their elements when the owner reads, checks each sender's
// credentials, and hands elements out in the queue's order. There is no
// helper thread: elements wait in the kernel until the owner reads.
//
// A queue its creator closes may be set aside instead of deleted: the
// creator lets go of the name's lock (not of the endpoint's, see
// endpoint_files.h), so the name is free for anyone and a writer that
// connects finds no queue; its elements are dropped and its
// handles die, but the files, the socket and its connections stay for the
// creator's next queue of that name, which then costs no new socket and no
// file operation, and its writers need not connect again (see
// queue_writer.h). Another creator takes the name by binding over the
// socket file; the set-aside endpoint then no longer names the files.
#pragma once

#include <sys/epoll.h>
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "dos/ipc/endpoint_files.h"
#include "dos/ipc/queue_element.h"
#include "dos/ipc/result.h"
#include "dos/ipc/runtime_paths.h"
#include "dos/ipc/unique_fd.h"

namespace os2::ipc {

enum class QueueOrder { fifo, lifo, priority };
enum class ReadWait { wait, no_wait };

class QueueEndpoint {
 public:
  // ERROR_QUE_DUPLICATE when a living process owns the name already.
  static Result<std::shared_ptr<QueueEndpoint>> create(const std::string& canonical, QueueOrder order);
  ~QueueEndpoint();
  QueueEndpoint(const QueueEndpoint&) = delete;
  QueueEndpoint& operator=(const QueueEndpoint&) = delete;

  // The first element in queue order. Blocks for ReadWait::wait until one
  // arrives or the queue is closed (ERROR_QUE_INVALID_HANDLE). Handles
  // name the incarnation they were made for; a later one is another queue.
  Result<QueueElement> read(ReadWait wait, uint32_t incarnation);
  // The owner writing to its own queue.
  APIRET write_local(const QueueElement& element, uint32_t incarnation);
  // Deletes the queue: frees the name, disconnects writers, wakes readers.
  void close();
  uint32_t incarnation() const { return m_incarnation; }

  // Closes the queue but keeps the endpoint: the name's lock goes, its
  // elements are dropped and the writers are told. False (nothing
  // changed) when a thread waits on the queue: then close() it.
  bool set_aside();
  // The set-aside endpoint as a new queue of its old name; false when the
  // name has been taken meanwhile: then close() it.
  bool bring_back(QueueOrder order);
  // Readable whenever read() may find an element: a writer came or sent, or
  // elements wait here already. Lives as long as the endpoint.
  int wait_fd() const { return m_epoll.get(); }

  // Writers connected at once, and from any one process. One process
  // holding thousands of connections must not take the owner's
  // descriptors, nor the places of other processes: a connection past its
  // process's share is closed as soon as it is taken (its writes fail),
  // and when all places are taken a newcomer takes one from the process
  // that holds the most, if that process holds more than the newcomer's.
  static constexpr size_t kMaxWriters = 512;
  static constexpr size_t kMaxWritersPerPeer = 16;

 private:
  // Why the listener is out of the wait set: out of descriptors, until one
  // goes or kAcceptRetryMs pass.
  enum class AcceptPause { none, no_descriptors };
  static constexpr int kAcceptRetryMs = 250;

  struct Parts;
  explicit QueueEndpoint(Parts parts, QueueOrder order);

  // Whether the files at our name are still the ones this endpoint made.
  bool owns_files_locked() const;
  // Descriptors found ready by one look at the wait set.
  struct Activity {
    static constexpr int kMax = 64;
    epoll_event events[kMax];
    int count = 0;
    bool waited = false;  // by a wait that may have blocked
  };
  // Takes what writers sent and who came, without waiting.
  void collect_locked();
  void take_activity_locked(const Activity& activity);
  // Drops what writers sent so far; writers taken now that came to an
  // incarnation that is over are told so.
  void discard_pending_locked();
  void tell_writers_locked(char notice, const std::vector<int>& writers);
  std::vector<int> writer_fds_locked() const;
  void accept_writers_locked(std::vector<QueueElement>& batch);
  void drain_writer_locked(int fd, std::vector<QueueElement>& batch);
  void drop_writer_locked(int fd);
  // Whether a new connection of `peer` may stay, making room for it.
  bool admit_locked(pid_t peer);
  void pause_accepting_locked(AcceptPause why);
  void resume_accepting_locked();
  void insert_locked(std::vector<QueueElement>& batch);
  void update_wake_locked();
  // -1 (no limit) or how long a wait may last before accepting is retried.
  int wait_limit_ms_locked() const;
  void wait_for_activity(int limit_ms, Activity& activity) const;

  std::mutex m_mutex;
  QueueOrder m_order;
  pid_t m_creator;                       // only the creator removes the files (not a forked child)
  uid_t m_owner_uid;                     // the user whose writers are taken
  RuntimeFolder m_folder;                // the queues folder
  std::string m_stem;                    // endpoint file names without suffix
  UniqueFd m_lock;                       // lock file, locked while the queue lives
  FileId m_lock_id;                      // the files this endpoint made
  FileId m_socket_id;
  UniqueFd m_listener;                   // the bound, listening socket
  UniqueFd m_epoll;                      // listener, writers and m_wake: readable means "look again"
  UniqueFd m_wake;                       // eventfd, readable while elements wait here or after close
  struct Writer {
    UniqueFd socket;
    pid_t peer;  // the process that connected
  };
  std::map<int, Writer> m_writers;       // accepted writer connections by descriptor
  std::map<pid_t, size_t> m_peer_writers;  // how many of them each process holds
  std::deque<QueueElement> m_elements;   // collected, in queue order
  bool m_wake_set = false;
  AcceptPause m_accept_pause = AcceptPause::none;
  std::chrono::steady_clock::time_point m_accept_retry;  // when no_descriptors ends
  bool m_closed = false;
  uint32_t m_incarnation = 0;            // set-asides so far
  bool m_aside = false;                  // set aside: the lock is let go
  int m_readers = 0;                     // threads inside read()
};

}  // namespace os2::ipc
