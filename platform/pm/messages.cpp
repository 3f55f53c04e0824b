// Sending and posting: the direct call on the owner thread, the synchronous
// send to another thread served while the sender waits, and posting to a
// window's or a queue's FIFO.
#include "pm/messages.h"

#include "core/last_error.h"
#include "desktop/desktop.h"
#include "pm/hooks.h"
#include "pm/window_manager.h"

namespace os2::pm {

void set_pm_error(ULONG error) { os2::set_last_error(error); }

MRESULT call_window_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  PFNWP proc = nullptr;
  {
    std::lock_guard guard(wm().lock());
    WindowPtr w = wm().find(hwnd);
    if (!w) return fail(PMERR_INVALID_HWND, MRESULT{});
    proc = w->proc;
  }
  if (!proc) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  // No exception may leave a window procedure into the caller's frames.
  try {
    return proc(hwnd, msg, mp1, mp2);
  } catch (...) {
    return nullptr;
  }
}

QMSG make_qmsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  auto& d = desktop::desktop();
  auto pointer = d.pointer();
  QMSG q{};
  q.hwnd = hwnd;
  q.msg = msg;
  q.mp1 = mp1;
  q.mp2 = mp2;
  q.time = static_cast<ULONG>(d.now_ms());
  q.ptl = {pointer.x, pointer.y};
  return q;
}

namespace {
MRESULT send_to_other_thread(const QueuePtr& target, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  auto sent = std::make_shared<SentMessage>();
  sent->hwnd = hwnd;
  sent->msg = msg;
  sent->mp1 = mp1;
  sent->mp2 = mp2;
  // A sender without a queue still gets woken: it borrows a private one.
  QueuePtr self = wm().queue_of_current_thread();
  sent->sender = self ? self : std::make_shared<MessageQueue>(0, std::this_thread::get_id());
  target->push_send(sent);
  while (!sent->done) {
    // Serve what others send us meanwhile, or two threads sending to each
    // other would wait forever.
    if (self) serve_sends(*self);
    if (sent->done) break;
    sent->sender->wait(-1);
  }
  return sent->result;
}
}  // namespace

MRESULT send_message(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  WindowPtr w = wm().find(hwnd);
  if (!w) return fail(PMERR_INVALID_HWND, MRESULT{});
  if (w->kind == WindowKind::kForeign) return nullptr;  // another program's window: nothing to call here
  QueuePtr target = wm().queue_of(hwnd);
  bool other_thread = target && target->owner() != std::this_thread::get_id();
  call_send_hooks(hwnd, msg, mp1, mp2, other_thread);
  if (!other_thread) return call_window_proc(hwnd, msg, mp1, mp2);
  return send_to_other_thread(target, hwnd, msg, mp1, mp2);
}

void serve_sends(MessageQueue& queue) {
  while (auto sent = queue.take_send()) {
    ++queue.serving_sends;
    sent->result = call_window_proc(sent->hwnd, sent->msg, sent->mp1, sent->mp2);
    --queue.serving_sends;
    sent->done = true;
    sent->sender->wake();
  }
}

bool post_message(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (hwnd == 0) {
    // Posting to no window posts to the calling thread's queue.
    QueuePtr self = wm().queue_of_current_thread();
    if (!self) return fail(PMERR_NO_MSG_QUEUE, false);
    self->post(make_qmsg(0, msg, mp1, mp2));
    return true;
  }
  WindowPtr w = wm().find_ours(hwnd);
  if (!w) return fail(PMERR_INVALID_HWND, false);
  QueuePtr target = wm().queue_of(hwnd);
  if (!target) return fail(PMERR_NO_MSG_QUEUE, false);
  target->post(make_qmsg(hwnd, msg, mp1, mp2));
  return true;
}

bool is_pointer_message(ULONG msg) {
  return (msg >= WM_MOUSEMOVE && msg <= WM_BUTTON3DBLCLK) || msg == WM_BUTTON1CLICK || msg == WM_BUTTON2CLICK ||
         msg == WM_BUTTON3CLICK;
}

}  // namespace os2::pm
