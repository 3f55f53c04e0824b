// Sending, posting and retrieving messages inside the layer. The public
// calls (WinSendMsg, WinGetMsg, ...) are thin wrappers over these.
#pragma once

#include "pm/message_queue.h"
#include "pm/window.h"

namespace os2::pm {

void set_pm_error(ULONG error);

// Sets the calling thread's last error and returns `value`, for the
// one-line failure returns of the public calls.
template <typename T>
T fail(ULONG error, T value) {
  set_pm_error(error);
  return value;
}

// Runs the body of a public call; an exception (in practice bad_alloc)
// becomes the call's failure value instead of crossing into C callers.
template <typename T, typename Body>
T guarded(T on_failure, Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    set_pm_error(PMERR_INVALID_PARAMETER);
    return on_failure;
  }
}

// Calls the window's procedure on this thread, now. No hooks.
MRESULT call_window_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// WinSendMsg: hooks first, then a direct call on the owning thread or a
// wait while the owning thread serves it.
MRESULT send_message(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
bool post_message(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Serves every message other threads sent to this queue's windows.
void serve_sends(MessageQueue& queue);

// The core of WinGetMsg / WinPeekMsg.
enum class Wait { kNo, kYes };
bool get_message(MessageQueue& queue, QMSG& out, const MessageFilter& filter, bool remove, Wait wait);

MRESULT dispatch_message(const QMSG& qmsg);

// A QMSG stamped with the clock and pointer position.
QMSG make_qmsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// The pointer's messages (moves, buttons, clicks), as an input hook that
// takes the pointer for itself (menu mode, frame tracking) tells them.
bool is_pointer_message(ULONG msg);

}  // namespace os2::pm
