// The writing end of a queue: a connection to the creator's endpoint,
// opened by name from any process of the same user.
//
// The connection may outlive the queue it was made to: a creator that
// closes a queue it is likely to create again keeps its endpoint aside,
// with its connections, and says so over each (queue_element.h). Every
// queue that exists on one connection is an incarnation, counted by the
// set-asides seen so far; a handle belongs to the incarnation it was
// opened on and fails once that one is gone.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "dos/ipc/queue_element.h"
#include "dos/ipc/result.h"
#include "dos/ipc/unique_fd.h"

namespace os2::ipc {

class QueueWriter {
 public:
  // ERROR_QUE_NAME_NOT_EXIST when no living process owns the name.
  static Result<std::shared_ptr<QueueWriter>> open(const std::string& canonical);

  PID creator() const { return m_creator; }
  // False in a forked child: the connection is its parent's.
  bool made_here() const;
  // The incarnation that exists on this connection now; nothing when the
  // queue is set aside or its creator has deleted it or died.
  std::optional<uint32_t> incarnation();
  // Fails with ERROR_QUE_INVALID_HANDLE once `incarnation` is over (the
  // creator closed the queue or died), and with ERROR_QUE_NO_MEMORY while
  // the queue is full.
  APIRET write(uint32_t incarnation, ULONG request, ULONG length, uint64_t address, ULONG priority);

 private:
  QueueWriter(UniqueFd socket, PID creator);
  void read_notices_locked();

  std::mutex m_mutex;
  UniqueFd m_socket;
  PID m_creator;
  PID m_process;  // the process that connected
  uint32_t m_set_asides = 0;  // set-aside notices read so far
  bool m_aside = false;       // the last notice said "set aside"
  bool m_gone = false;        // the creator hung up: the connection is dead
};

}  // namespace os2::ipc
