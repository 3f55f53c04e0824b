// DosQuerySysInfo: the system values the layer's programs ask for. Values
// it has no meaning for read as 0.
#include <limits.h>
#include <time.h>
#include <unistd.h>

#include "os2/dos.h"

namespace {

constexpr ULONG kLastIndex = 26;  // the highest index a caller may ask for

ULONG milliseconds_since_boot() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  // Wraps after about 49 days, as the OS/2 value does.
  return static_cast<ULONG>(static_cast<uint64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000);
}

ULONG system_value(ULONG index) {
  switch (index) {
    // Host paths may be PATH_MAX long; the OS/2 form adds a drive letter.
    case QSV_MAX_PATH_LENGTH: return PATH_MAX + 2;
    case QSV_PAGE_SIZE: return static_cast<ULONG>(::sysconf(_SC_PAGESIZE));
    case QSV_MS_COUNT: return milliseconds_since_boot();
    default: return 0;
  }
}

}  // namespace

extern "C" APIRET APIENTRY DosQuerySysInfo(ULONG iStart, ULONG iLast, PVOID pBuf, ULONG cbBuf) {
  if (iStart == 0 || iStart > iLast || iLast > kLastIndex || !pBuf) return ERROR_INVALID_PARAMETER;
  ULONG count = iLast - iStart + 1;
  if (cbBuf < count * sizeof(ULONG)) return ERROR_BUFFER_OVERFLOW;
  auto* out = static_cast<ULONG*>(pBuf);
  for (ULONG i = 0; i < count; ++i) out[i] = system_value(iStart + i);
  return NO_ERROR;
}
