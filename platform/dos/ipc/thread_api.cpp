// The public thread calls: DosCreateThread, DosWaitThread and DosSleep.
#include <sched.h>
#include <time.h>

#include <cerrno>

#include "dos/ipc/api_guard.h"
#include "dos/ipc/threads.h"

using namespace os2::ipc;

extern "C" {

APIRET APIENTRY DosCreateThread(PTID ptid, PFNTHREAD pfn, ULONG param, ULONG flag, ULONG cbStack) {
  return guarded(ERROR_NOT_ENOUGH_MEMORY, [&]() -> APIRET {
    if (!ptid || !pfn) return ERROR_INVALID_PARAMETER;
    // A suspended thread could never be resumed: the layer has no resume call.
    if (flag & ~ULONG{STACK_COMMITTED}) return ERROR_INVALID_PARAMETER;
    auto tid = start_thread(pfn, param, cbStack);
    if (!tid) return tid.error();
    *ptid = tid.value();
    return NO_ERROR;
  });
}

APIRET APIENTRY DosWaitThread(PTID ptid, ULONG option) {
  return guarded(ERROR_NOT_ENOUGH_MEMORY, [&]() -> APIRET {
    if (!ptid || (option != DCWW_WAIT && option != DCWW_NOWAIT)) return ERROR_INVALID_PARAMETER;
    return wait_for_thread(ptid, option == DCWW_WAIT ? ThreadWait::wait : ThreadWait::no_wait);
  });
}

// A real sleep: the one wait in the layer that does not follow the
// layer's clock, because it paces work against other processes.
APIRET APIENTRY DosSleep(ULONG msec) {
  if (msec == 0) {
    sched_yield();
    return NO_ERROR;
  }
  timespec left{static_cast<time_t>(msec / 1000), static_cast<long>(msec % 1000) * 1000000L};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
  return NO_ERROR;
}

}  // extern "C"
