// The pointer path of QUENVALE on a private Xvfb, end to end:
//   BM_XTestMotionToCornerEvent  XTest motion into a corner (and out again)
//                                until QUENVALE's client window has handled
//                                the hook's UM_CORNER_EVENT; goal 1 ms.
//   BM_WakeUpsPer200Motions      context switches of the whole process
//                                while 200 motions cross the screen, the
//                                last into a corner, and are taken (the
//                                peer made 368 here).
//   BM_IdleWakeUps               context switches of the layer's threads
//                                while the pointer rests for 10 s; goal 0.
// The delay is set beyond any run, so no corner acts (an action would
// quiet the hook for seconds).
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "corner_config.h"
#include "engine_state.h"
#include "hook_interface.h"
#include "wake_ups.h"
#include "x11_session.h"

namespace {

ULONG g_corner_events = 0;
PFNWP g_client_proc = nullptr;

MRESULT EXPENTRY CountingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  MRESULT result = g_client_proc(hwnd, msg, mp1, mp2);
  if (msg == UM_CORNER_EVENT) ++g_corner_events;
  return result;
}

// The session with the client window counting the corner events it has
// handled.
Session& counting_session() {
  Session& s = session();
  if (!g_client_proc) {
    CornerConfig.Delay = 24 * 60 * 60 * 1000;
    g_client_proc = WinSubclassWindow(ClientWindow, CountingProc);
  }
  return s;
}

// Handles QUENVALE's messages, waiting for them, until `count` corner
// events have been handled.
void handle_until(ULONG count) {
  QMSG qmsg;
  while (g_corner_events < count && WinGetMsg(Hab, &qmsg, NULLHANDLE, 0, 0)) WinDispatchMsg(Hab, &qmsg);
}

void move(Display* d, int x, int y) {
  XTestFakeMotionEvent(d, -1, x, y, 0);
  XFlush(d);
}

// The counting session with the pointer resting mid-screen.
Session& rested_session() {
  Session& s = counting_session();
  move(s.display, 600, 400);
  s.settle();
  return s;
}

void BM_XTestMotionToCornerEvent(benchmark::State& state) {
  Session& s = rested_session();
  bool in_corner = false;
  for (auto _ : state) {
    in_corner = !in_corner;  // reached, then left: one event each
    ULONG expected = g_corner_events + 1;
    move(s.display, in_corner ? 0 : 40, in_corner ? 0 : 40);
    handle_until(expected);
  }
  if (in_corner) {
    ULONG expected = g_corner_events + 1;
    move(s.display, 40, 40);
    handle_until(expected);
  }
}
BENCHMARK(BM_XTestMotionToCornerEvent)->Unit(benchmark::kMicrosecond);

void BM_WakeUpsPer200Motions(benchmark::State& state) {
  Session& s = rested_session();
  double switches = 0;
  for (auto _ : state) {
    ULONG expected = g_corner_events + 1;
    uint64_t before = x11_test::context_switches(getpid(), 0, x11_test::Switches::kWakeUps);
    for (int i = 1; i < 200; ++i) move(s.display, 600 + i, 400);
    // The last one reaches a corner: once QUENVALE has handled it, every
    // motion before it was taken, and nothing here waited by looking.
    move(s.display, 0, 0);
    handle_until(expected);
    switches += static_cast<double>(x11_test::context_switches(getpid(), 0, x11_test::Switches::kWakeUps) - before);
    state.PauseTiming();
    move(s.display, 600, 400);
    handle_until(expected + 1);
    state.ResumeTiming();
  }
  state.counters["wakeups"] = benchmark::Counter(switches, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WakeUpsPer200Motions)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_IdleWakeUps(benchmark::State& state) {
  rested_session();
  // The move to the resting place is still being taken for a moment after
  // the server has it; the count starts once the pointer rests.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  double switches = 0;
  for (auto _ : state) {
    uint64_t before = x11_test::context_switches(getpid(), gettid());
    std::this_thread::sleep_for(std::chrono::seconds(10));
    switches += static_cast<double>(x11_test::context_switches(getpid(), gettid()) - before);
  }
  state.counters["wakeups"] = switches;
}
BENCHMARK(BM_IdleWakeUps)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
