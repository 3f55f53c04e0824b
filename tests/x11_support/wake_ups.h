// Wake-ups of a process, as the kernel counts them: the context switches
// of its threads so far. A process that sleeps while nothing happens
// keeps the count still.
#pragma once

#include <sys/types.h>

#include <cstdint>

namespace x11_test {

// kWakeUps counts only a thread going to sleep (and so being woken
// again); kAll also a running thread the scheduler took the processor
// from, which grows with the machine's load rather than with the work.
enum class Switches { kAll, kWakeUps };

// Every thread of `pid`, but `skip_tid` (0: none).
uint64_t context_switches(pid_t pid, pid_t skip_tid = 0, Switches which = Switches::kAll);

}  // namespace x11_test
