// The shell host's side of the object services (host_protocol.h): a thread
// that reads the host queue, checks each request, hands it to the host's
// handler and posts the reply.
#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "os2/base.h"
#include "wps/host_protocol.h"
#include "wps/host_request.h"

namespace os2::wps {

class HostServer {
 public:
  // Runs on the server thread; answers the call's result.
  using Handler = std::function<ULONG(const HostCall&)>;

  ~HostServer();

  // Creates the host queue; false when it exists (another host serves).
  bool open();
  // Starts the thread that serves the queue with `handler`.
  void start(Handler handler);
  // Closes the queue, which ends the thread, and waits for it.
  void stop();

 private:
  void serve(HQUEUE queue);
  std::optional<HostCall> take(ULONG command, ULONG length, void* data, std::string& reply_queue);

  HQUEUE m_queue = 0;                // the host queue, read by m_thread
  std::atomic<bool> m_stopping{false};  // set before the queue is closed under the reader
  Handler m_handler;
  std::thread m_thread;
};

}  // namespace os2::wps
