// The pointer's way to a corner event of QUENVALE (started by the caller),
// whatever moves the pointer:
//   motion_to_corner_event   motion into a corner (and out again) until
//                            QUENVALE's client window has handled the
//                            hook's UM_CORNER_EVENT.
//   wake_ups_per_200_motions context switches of the whole process while
//                            200 motions are taken, the last into a corner.
//   idle_wake_ups            context switches of the layer's threads while
//                            the pointer rests for 10 s.
// The delay is set beyond any run, so no corner acts (an action would
// quiet the hook for seconds).
#pragma once

#include <benchmark/benchmark.h>
#include <os2.h>

#include <functional>

namespace corner_path {

using Move = std::function<void(LONG x, LONG y)>;  // top-left origin

// QUENVALE's client window counts the corner events it handles from now.
void count_corner_events();
// Handles QUENVALE's messages, waiting for them, until `count` corner
// events have been handled in all.
void handle_until(ULONG count);
ULONG corner_events();

// From `away` (where the pointer rests) to `corner` and back, one corner
// event each way.
void motion_to_corner_event(benchmark::State& state, const Move& move, POINTL corner, POINTL away);
// Motions to path(1) .. path(199), then to `corner`; `away` between runs.
void wake_ups_per_200_motions(benchmark::State& state, const Move& move, const std::function<POINTL(int)>& path,
                              POINTL corner, POINTL away);
void idle_wake_ups(benchmark::State& state);

}  // namespace corner_path
