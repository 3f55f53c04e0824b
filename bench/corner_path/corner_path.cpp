// See corner_path.h.
#include "corner_path.h"

#include <unistd.h>

#include <chrono>
#include <thread>

#include "corner_config.h"
#include "engine_state.h"
#include "hook_interface.h"
#include "wake_ups.h"

namespace corner_path {

namespace {

ULONG g_corner_events = 0;
PFNWP g_client_proc = nullptr;

MRESULT EXPENTRY CountingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  MRESULT result = g_client_proc(hwnd, msg, mp1, mp2);
  if (msg == UM_CORNER_EVENT) ++g_corner_events;
  return result;
}

uint64_t wake_ups() { return x11_test::context_switches(getpid(), 0, x11_test::Switches::kWakeUps); }

}  // namespace

void count_corner_events() {
  if (g_client_proc) return;
  CornerConfig.Delay = 24 * 60 * 60 * 1000;
  g_client_proc = WinSubclassWindow(ClientWindow, CountingProc);
}

ULONG corner_events() { return g_corner_events; }

void handle_until(ULONG count) {
  QMSG qmsg;
  while (g_corner_events < count && WinGetMsg(Hab, &qmsg, NULLHANDLE, 0, 0)) WinDispatchMsg(Hab, &qmsg);
}

void motion_to_corner_event(benchmark::State& state, const Move& move, POINTL corner, POINTL away) {
  bool in_corner = false;
  for (auto _ : state) {
    in_corner = !in_corner;  // reached, then left: one event each
    ULONG expected = g_corner_events + 1;
    POINTL to = in_corner ? corner : away;
    move(to.x, to.y);
    handle_until(expected);
  }
  if (in_corner) {
    ULONG expected = g_corner_events + 1;
    move(away.x, away.y);
    handle_until(expected);
  }
}

void wake_ups_per_200_motions(benchmark::State& state, const Move& move, const std::function<POINTL(int)>& path,
                              POINTL corner, POINTL away) {
  double switches = 0;
  for (auto _ : state) {
    ULONG expected = g_corner_events + 1;
    uint64_t before = wake_ups();
    for (int i = 1; i < 200; ++i) {
      POINTL at = path(i);
      move(at.x, at.y);
    }
    // The last one reaches a corner: once QUENVALE has handled it, every
    // motion before it was taken, and nothing here waited by looking.
    move(corner.x, corner.y);
    handle_until(expected);
    switches += static_cast<double>(wake_ups() - before);
    state.PauseTiming();
    move(away.x, away.y);
    handle_until(expected + 1);
    state.ResumeTiming();
  }
  state.counters["wakeups"] = benchmark::Counter(switches, benchmark::Counter::kAvgIterations);
}

void idle_wake_ups(benchmark::State& state) {
  // The move to the resting place is still being taken for a moment after
  // the display server has it; the count starts once the pointer rests.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  double switches = 0;
  for (auto _ : state) {
    uint64_t before = x11_test::context_switches(getpid(), gettid());
    std::this_thread::sleep_for(std::chrono::seconds(10));
    switches += static_cast<double>(x11_test::context_switches(getpid(), gettid()) - before);
  }
  state.counters["wakeups"] = switches;
}

}  // namespace corner_path
