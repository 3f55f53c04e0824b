// OS/2 threads on POSIX threads. A thread's id is its ordinal
// (dos/thread_ordinal.h): small numbers per process, 1 for the main thread.
#pragma once

#include <cstdint>

#include "dos/ipc/result.h"
#include "os2/dos.h"

namespace os2::ipc {

enum class ThreadWait { wait, no_wait };

Result<TID> start_thread(PFNTHREAD function, ULONG param, uint64_t stack_size);
// *tid == 0 waits for any thread the layer started and stores its id.
APIRET wait_for_thread(TID* tid, ThreadWait wait);

}  // namespace os2::ipc
