// WinStartTimer / WinStopTimer on the Desktop's clock. A timer belongs to
// the queue of its window (or, for a window of 0, the calling thread's
// queue, with an id the layer picks above TID_USERMAX). Starting a timer
// that runs already restarts it from now.
#include "desktop/desktop.h"
#include "pm/messages.h"
#include "pm/window_manager.h"

using namespace os2::pm;

namespace {
QueuePtr timer_queue(HWND hwnd) {
  if (!hwnd) return wm().queue_of_current_thread();
  return wm().find_ours(hwnd) ? wm().queue_of(hwnd) : nullptr;
}
}  // namespace

extern "C" {

ULONG APIENTRY WinStartTimer(HAB, HWND hwnd, ULONG idTimer, ULONG dtTimeout) {
  return os2::pm::guarded(ULONG{0}, [&]() -> ULONG {
    QueuePtr queue = timer_queue(hwnd);
    if (!queue) return fail(hwnd ? PMERR_INVALID_HWND : PMERR_NO_MSG_QUEUE, ULONG{0});
    if (hwnd && (idTimer == 0 || idTimer > TID_USERMAX)) return fail(PMERR_INVALID_PARAMETER, ULONG{0});
    if (!hwnd && (idTimer == 0 || !queue->has_timer(0, idTimer))) idTimer = queue->unused_timer_id();
    queue->start_timer(hwnd, idTimer, dtTimeout, os2::desktop::desktop().now_ms());
    return idTimer;
  });
}

BOOL APIENTRY WinStopTimer(HAB, HWND hwnd, ULONG idTimer) {
  QueuePtr queue = timer_queue(hwnd);
  if (!queue) return fail(hwnd ? PMERR_INVALID_HWND : PMERR_NO_MSG_QUEUE, FALSE);
  return queue->stop_timer(hwnd, idTimer) ? TRUE : fail(PMERR_TIMER_NOT_FOUND, FALSE);
}

ULONG APIENTRY WinGetCurrentTime(HAB) { return static_cast<ULONG>(os2::desktop::desktop().now_ms()); }

}  // extern "C"
