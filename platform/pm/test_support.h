// Helpers for the layer's and the product's tests. Not part of the API.
//
//   os2::pm::test::pump_until_idle(hab)
//     Takes and dispatches, on the calling thread, every message that is
//     ready now: sent messages from other threads, desktop input, posted
//     messages, paints and due timers. Never blocks and never advances the
//     clock. Returns the number of messages dispatched; stops (returning
//     early) when it meets WM_QUIT, which it leaves in *quit if given.
//
//   os2::pm::test::advance(ms, hab, pump)
//     Advances the memory desktop's manual clock by ms, stopping at each
//     instant a timer of the calling thread falls due and pumping there
//     (with `pump`, default pump_until_idle), so timers fire in the order
//     and number real time would give.
#pragma once

#include <cstdint>

#include "os2/win.h"

namespace os2::pm::test {

int pump_until_idle(HAB hab = 0, bool* quit = nullptr);
using PumpFn = void (*)(HAB);
void advance(uint64_t ms, HAB hab = 0, PumpFn pump = nullptr);

}  // namespace os2::pm::test
