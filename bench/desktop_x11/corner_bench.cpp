// The pointer path of QUENVALE on a private Xvfb, end to end
// (corner_path.h):
//   BM_XTestMotionToCornerEvent  XTest motion into a corner (and out again)
//                                until the corner event is handled; goal
//                                1 ms.
//   BM_WakeUpsPer200Motions      200 XTest motions across the screen, the
//                                last into a corner (the peer made 368
//                                here).
//   BM_IdleWakeUps               the pointer resting for 10 s; goal 0.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <benchmark/benchmark.h>

#include "corner_path.h"
#include "x11_session.h"

namespace {

void move(Display* d, LONG x, LONG y) {
  XTestFakeMotionEvent(d, -1, static_cast<int>(x), static_cast<int>(y), 0);
  XFlush(d);
}

// The session counting corner events, with the pointer resting
// mid-screen, and its way of moving the pointer.
corner_path::Move rested_session() {
  Session& s = session();
  corner_path::count_corner_events();
  corner_path::Move to = [d = s.display](LONG x, LONG y) { move(d, x, y); };
  to(600, 400);
  s.settle();
  return to;
}

void BM_XTestMotionToCornerEvent(benchmark::State& state) {
  corner_path::motion_to_corner_event(state, rested_session(), {0, 0}, {40, 40});
}
BENCHMARK(BM_XTestMotionToCornerEvent)->Unit(benchmark::kMicrosecond);

void BM_WakeUpsPer200Motions(benchmark::State& state) {
  corner_path::wake_ups_per_200_motions(
      state, rested_session(), [](int i) { return POINTL{600 + i, 400}; }, {0, 0}, {600, 400});
}
BENCHMARK(BM_WakeUpsPer200Motions)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_IdleWakeUps(benchmark::State& state) {
  rested_session();
  corner_path::idle_wake_ups(state);
}
BENCHMARK(BM_IdleWakeUps)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
