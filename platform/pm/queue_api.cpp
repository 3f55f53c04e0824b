// Anchor blocks, message queues and the message calls of the public API:
// WinInitialize .. WinTerminate, WinSendMsg, WinPostMsg, WinGetMsg,
// WinPeekMsg, WinDispatchMsg, WinPostQueueMsg, WinInSendMsg.
#include "core/last_error.h"
#include "desktop/desktop.h"
#include "pm/frame_resources.h"
#include "pm/messages.h"
#include "pm/window_manager.h"

using namespace os2::pm;

namespace {

// Every queue looks again when the Desktop has news or the clock moved.
void install_wake_handler() {
  static std::once_flag once;
  std::call_once(once, [] {
    os2::desktop::desktop().set_wake_handler([] {
      for (const QueuePtr& q : wm().queues()) q->wake();
    });
  });
}

QueuePtr current_queue_or_fail() {
  QueuePtr q = wm().queue_of_current_thread();
  if (!q) set_pm_error(PMERR_NO_MSG_QUEUE);
  return q;
}

// Our windows whose parent is the desktop or the object window and that
// belong to the queue: destroying them takes every window of the queue.
std::vector<HWND> root_windows_of(const QueuePtr& queue) {
  std::vector<HWND> out;
  std::lock_guard guard(wm().lock());
  for (const WindowPtr& w : wm().all_windows())
    if (w->kind == WindowKind::kNormal && w->queue.lock() == queue &&
        (w->parent == HWND_DESKTOP || w->parent == HWND_OBJECT))
      out.push_back(w->hwnd);
  return out;
}

}  // namespace

extern "C" {

HAB APIENTRY WinInitialize(ULONG) { return wm().initialize_current_thread(); }

BOOL APIENTRY WinTerminate(HAB hab) { return wm().terminate(hab) ? TRUE : fail(PMERR_INVALID_HAB, FALSE); }

HAB APIENTRY WinQueryAnchorBlock(HWND hwnd) {
  QueuePtr q = wm().queue_of(hwnd);
  return q ? q->hab() : 0;
}

ULONG APIENTRY WinGetLastError(HAB) {
  // Reading the error clears it, as PM does.
  ULONG error = os2::last_error();
  os2::set_last_error(0);
  return error;
}

HMQ APIENTRY WinCreateMsgQueue(HAB hab, LONG) {
  return os2::pm::guarded(HMQ{0}, [&]() -> HMQ {
    if (wm().queue_of_current_thread()) return fail(PMERR_QUEUE_ALREADY_EXISTS, HMQ{0});
    install_wake_handler();
    auto queue = std::make_shared<MessageQueue>(hab, std::this_thread::get_id());
    wm().add_queue(queue);
    return queue->handle();
  });
}

BOOL APIENTRY WinDestroyMsgQueue(HMQ hmq) {
  QueuePtr queue = wm().find_queue(hmq);
  if (!queue || queue->owner() != std::this_thread::get_id()) return fail(PMERR_INVALID_HMQ, FALSE);
  for (HWND hwnd : root_windows_of(queue)) WinDestroyWindow(hwnd);
  wm().remove_queue(queue);
  queue->close();
  return TRUE;
}

MRESULT APIENTRY WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return os2::pm::guarded(MRESULT{}, [&]() -> MRESULT {
    return send_message(hwnd, msg, mp1, mp2);
  });
}

BOOL APIENTRY WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return os2::pm::guarded(BOOL{FALSE}, [&]() -> BOOL {
    return post_message(hwnd, msg, mp1, mp2);
  });
}

BOOL APIENTRY WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2) {
  QueuePtr queue = wm().find_queue(hmq);
  if (!queue) return fail(PMERR_INVALID_HMQ, FALSE);
  queue->post(make_qmsg(0, msg, mp1, mp2));
  return TRUE;
}

BOOL APIENTRY WinGetMsg(HAB, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast) {
  return os2::pm::guarded(BOOL{FALSE}, [&]() -> BOOL {
    QueuePtr queue = current_queue_or_fail();
    if (!queue || !pqmsg) return FALSE;
    get_message(*queue, *pqmsg, {hwndFilter, msgFilterFirst, msgFilterLast}, true, Wait::kYes);
    translate_accelerator(*pqmsg);
    return pqmsg->msg != WM_QUIT;
  });
}

BOOL APIENTRY WinPeekMsg(HAB, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast, ULONG fl) {
  return os2::pm::guarded(BOOL{FALSE}, [&]() -> BOOL {
    QueuePtr queue = current_queue_or_fail();
    if (!queue || !pqmsg) return FALSE;
    if (!get_message(*queue, *pqmsg, {hwndFilter, msgFilterFirst, msgFilterLast}, fl & PM_REMOVE, Wait::kNo))
      return FALSE;
    // Keys become accelerator commands on their way out of the queue.
    if (fl & PM_REMOVE) translate_accelerator(*pqmsg);
    return TRUE;
  });
}

MRESULT APIENTRY WinDispatchMsg(HAB, PQMSG pqmsg) {
  if (!pqmsg) return fail(PMERR_INVALID_PARAMETER, MRESULT{});
  return dispatch_message(*pqmsg);
}

BOOL APIENTRY WinInSendMsg(HAB) {
  QueuePtr queue = wm().queue_of_current_thread();
  return queue && queue->serving_sends > 0;
}

ULONG APIENTRY WinQueryQueueStatus(HWND) {
  QueuePtr queue = wm().queue_of_current_thread();
  if (!queue) return 0;
  // Low word: kinds of messages waiting (posted, paint, timer); bits only.
  ULONG status = 0;
  if (queue->posted_count()) status |= 0x0001;
  if (!queue->dirty().empty()) status |= 0x0004;
  if (queue->has_sends()) status |= 0x0040;
  return status;
}

}  // extern "C"
