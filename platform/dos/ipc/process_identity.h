// Who a process is, in a way that survives pid reuse: its pid plus the
// kernel's start time for it. Records that other processes keep about us
// (shared-memory accesses) carry both, so a dead holder is recognised even
// after its pid has gone to someone else.
#pragma once

#include <cstdint>

#include "os2/base.h"

namespace os2::ipc {

PID current_process_id();

// The start time of a living process; 0 when it does not exist or has
// ended (a zombie counts as ended: it holds nothing any more).
uint64_t process_start_time(PID pid);

bool process_alive(PID pid, uint64_t start_time);
// process_start_time for a process asked about again and again (every
// block given to the same receiver): kept per pid, with a descriptor of the
// process that says when it ends, so that the answer costs one look at it.
uint64_t living_process_start_time(PID pid);

}  // namespace os2::ipc
