// Hands requests from the server thread to the host's PM thread, which
// owns the views and so must run them. The server thread waits for the
// answer; once the host is stopping, waiting calls and new ones answer 0
// at once, so the server thread never waits on a loop that has ended.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "os2/win.h"
#include "wps/host_server.h"

namespace os2::wps {

class RequestMailbox {
 public:
  // The PM thread is told of new requests by posting `notify` to `window`.
  RequestMailbox(HWND window, ULONG notify) : m_window(window), m_notify(notify) {}

  // Server thread: the call's result, or 0 when the host is stopping.
  ULONG call(const HostCall& call);
  // PM thread: answers every waiting call with `handler`.
  void serve(const std::function<ULONG(const HostCall&)>& handler);
  // Answers everything waiting with 0 and refuses what comes later.
  void close();

 private:
  struct Pending {
    const HostCall* call;
    ULONG result = 0;
    bool done = false;
  };

  HWND m_window;
  ULONG m_notify;
  std::mutex m_mutex;
  std::condition_variable m_answered;
  std::deque<Pending*> m_waiting;  // calls not yet served, oldest first
  bool m_closed = false;
};

}  // namespace os2::wps
