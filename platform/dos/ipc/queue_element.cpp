// Helpers for queue elements; see queue_element.h.
#include "dos/ipc/queue_element.h"

#include <time.h>

namespace os2::ipc {

uint64_t monotonic_stamp() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000000000ull + static_cast<uint64_t>(now.tv_nsec);
}

}  // namespace os2::ipc
