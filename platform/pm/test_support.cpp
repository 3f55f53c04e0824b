// See test_support.h.
#include "pm/test_support.h"

#include <algorithm>

#include "desktop/memory_desktop.h"
#include "pm/window_manager.h"

namespace os2::pm::test {

int pump_until_idle(HAB hab, bool* quit) {
  if (quit) *quit = false;
  int count = 0;
  QMSG q;
  while (WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE)) {
    if (q.msg == WM_QUIT) {
      if (quit) *quit = true;
      return count;
    }
    WinDispatchMsg(hab, &q);
    ++count;
  }
  return count;
}

void advance(uint64_t ms, HAB hab, PumpFn pump) {
  auto* memory = desktop::memory_desktop();
  if (!memory) return;
  if (!pump) pump = [](HAB h) { pump_until_idle(h); };
  if (!memory->manual_clock()) memory->use_manual_clock(memory->now_ms());
  // Handles what is ready before the clock moves, so timers started by those handlers count from
  // the starting time.
  pump(hab);
  uint64_t end = memory->now_ms() + ms;
  while (memory->now_ms() < end) {
    uint64_t step = end - memory->now_ms();
    // Looked up again at each step, since pumped handlers may start or stop timers. With ms 100
    // and one timer due every 30, the steps are 30, 30, 30 and 10. Ignoring a due time not after
    // now keeps the step above zero.
    if (QueuePtr q = wm().queue_of_current_thread())
      if (auto due = q->next_timer_due(); due && *due > memory->now_ms())
        step = std::min(step, *due - memory->now_ms());
    memory->advance_clock(step);
    pump(hab);
  }
}

}  // namespace os2::pm::test
