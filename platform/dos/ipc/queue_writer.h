// The writing end of a queue: a connection to the creator's endpoint,
// opened by name from any process of the same user.
#pragma once

#include <memory>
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
  // Fails with ERROR_QUE_INVALID_HANDLE once the creator has closed the
  // queue or died, and with ERROR_QUE_NO_MEMORY while the queue is full.
  APIRET write(ULONG request, ULONG length, uint64_t address, ULONG priority);

 private:
  QueueWriter(UniqueFd socket, PID creator) : m_socket(std::move(socket)), m_creator(creator) {}

  UniqueFd m_socket;
  PID m_creator;
};

}  // namespace os2::ipc
