// Wake-ups of a process, as the kernel counts them: the context switches
// of its threads so far. A process that sleeps while nothing happens
// keeps the count still.
#pragma once

#include <sys/types.h>

#include <cstdint>

namespace x11_test {

// Every thread of `pid`, but `skip_tid` (0: none).
uint64_t context_switches(pid_t pid, pid_t skip_tid = 0);

}  // namespace x11_test
