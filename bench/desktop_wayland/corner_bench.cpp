// The pointer path of QUENVALE on a private headless sway, end to end
// through the pointer sensors (corner_path.h), as desktop_x11 measures it
// on Xvfb:
//   BM_PointerToCornerEvent   a virtual pointer's motion into a corner's
//                             sensor (and out again) until the corner
//                             event is handled; goal 1 ms.
//   BM_WakeUpsPer200Motions   200 motions across the corner's sensor, the
//                             last onto the corner (motions elsewhere
//                             never reach the process).
//   BM_IdleWakeUps            the pointer resting at the corner for 10 s;
//                             goal 0.
#include <benchmark/benchmark.h>

#include "corner_path.h"
#include "wayland_session.h"

namespace {

constexpr int32_t kWidth = 1280, kHeight = 800;  // the one output

// The session counting corner events, with the pointer resting
// mid-screen, and its way of moving the pointer (sent, not waited for).
corner_path::Move rested_session() {
  Session& s = session();
  corner_path::count_corner_events();
  s.input->move_to(600, 400, kWidth, kHeight);
  s.settle();
  return [input = s.input.get()](LONG x, LONG y) { input->send_move_to(x, y, kWidth, kHeight); };
}

void BM_PointerToCornerEvent(benchmark::State& state) {
  corner_path::motion_to_corner_event(state, rested_session(), {0, 0}, {40, 40});
}
BENCHMARK(BM_PointerToCornerEvent)->Unit(benchmark::kMicrosecond);

// Back and forth along the sensor's inner row, off the corner's place at
// the default margin, so every motion reaches the process and the hook.
void BM_WakeUpsPer200Motions(benchmark::State& state) {
  auto along_the_sensor = [](int i) { return POINTL{i % 20 < 10 ? i % 10 : 10 - i % 10, 10}; };
  corner_path::wake_ups_per_200_motions(state, rested_session(), along_the_sensor, {0, 0}, {600, 400});
}
BENCHMARK(BM_WakeUpsPer200Motions)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_IdleWakeUps(benchmark::State& state) {
  corner_path::Move move = rested_session();
  ULONG expected = corner_path::corner_events() + 1;
  move(0, 0);
  corner_path::handle_until(expected);
  session().settle();
  corner_path::idle_wake_ups(state);
}
BENCHMARK(BM_IdleWakeUps)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
