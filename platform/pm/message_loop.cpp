// Taking messages from a queue, in PM's order:
//   1. messages other threads sent (served on the spot, never returned),
//   2. desktop input turned into messages (hooks run here),
//   3. posted messages and input, oldest first,
//   4. WM_PAINT for a window with an invalid region (parents first),
//   5. WM_TIMER for a due timer.
// Paint and timer messages are made when asked for, so they never pile up.
#include <algorithm>

#include "desktop/desktop.h"
#include "pm/desktop_input.h"
#include "pm/messages.h"
#include "pm/paint.h"
#include "pm/window_manager.h"

namespace os2::pm {

namespace {
bool accepts_hwnd(const MessageFilter& filter, HWND hwnd) {
  return filter.hwnd == 0 || hwnd == filter.hwnd || wm().is_descendant(hwnd, filter.hwnd);
}

bool is_showing(HWND hwnd) {
  std::lock_guard guard(wm().lock());
  for (WindowPtr w = wm().find_ours(hwnd); w; w = wm().find_ours(w->parent))
    if (!w->visible()) return false;
  return true;
}

std::optional<QMSG> take_paint(MessageQueue& queue, const MessageFilter& filter) {
  if (!filter.accepts_msg(WM_PAINT)) return std::nullopt;
  std::vector<HWND> dirty = queue.dirty();
  for (HWND hwnd : dirty) {
    if (!accepts_hwnd(filter, hwnd) || !is_showing(hwnd)) continue;
    bool ancestor_first = std::any_of(dirty.begin(), dirty.end(), [&](HWND other) {
      return other != hwnd && wm().is_descendant(hwnd, other) && is_showing(other);
    });
    if (!ancestor_first) return make_qmsg(hwnd, WM_PAINT, nullptr, nullptr);
  }
  return std::nullopt;
}

std::optional<QMSG> take_timer(MessageQueue& queue, const MessageFilter& filter, bool remove) {
  if (!filter.accepts_msg(WM_TIMER)) return std::nullopt;
  uint64_t now = desktop::desktop().now_ms();
  // The window lock before the queue's, as everywhere (see take_posted).
  std::lock_guard guard(wm().lock());
  auto timer = queue.take_due_timer(now, remove, [&](HWND h) { return h == 0 || accepts_hwnd(filter, h); });
  if (!timer) return std::nullopt;
  return make_qmsg(timer->hwnd, WM_TIMER, MPFROMSHORT(timer->id), nullptr);
}

int wait_timeout(const MessageQueue& queue) {
  auto& d = desktop::desktop();
  auto next = queue.next_timer_due();
  if (!next) return -1;
  // With the manual clock only advancing it makes a timer due, and that
  // wakes every queue.
  if (d.manual_clock()) return -1;
  uint64_t now = d.now_ms();
  return *next <= now ? 0 : static_cast<int>(std::min<uint64_t>(*next - now, 1u << 30));
}
}  // namespace

bool get_message(MessageQueue& queue, QMSG& out, const MessageFilter& filter, bool remove, Wait wait) {
  for (;;) {
    serve_sends(queue);
    pump_desktop_events();
    std::optional<QMSG> msg;
    {
      // The filter reads the window tree while the queue is locked: take
      // the window lock first, the order every other path uses.
      std::lock_guard guard(wm().lock());
      msg = queue.take_posted(filter, remove, [&](HWND h) { return h == 0 || accepts_hwnd(filter, h); });
    }
    if (!msg) msg = take_paint(queue, filter);
    if (!msg) msg = take_timer(queue, filter, remove);
    if (msg) {
      out = *msg;
      return true;
    }
    desktop::desktop().layer_idle();
    if (wait == Wait::kNo) return false;
    queue.wait(wait_timeout(queue));
  }
}

MRESULT dispatch_message(const QMSG& qmsg) {
  if (qmsg.hwnd == 0) return nullptr;
  MRESULT result = call_window_proc(qmsg.hwnd, qmsg.msg, qmsg.mp1, qmsg.mp2);
  // A window that did not validate itself would be asked to paint forever;
  // one WM_PAINT per invalidation is enough.
  if (qmsg.msg == WM_PAINT) validate_window(qmsg.hwnd);
  return result;
}

}  // namespace os2::pm
