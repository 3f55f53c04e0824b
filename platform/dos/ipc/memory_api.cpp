// The public memory calls: DosAllocMem, DosAllocSharedMem,
// DosGiveSharedMem, DosGetSharedMem and DosFreeMem.
#include "dos/ipc/api_guard.h"
#include "dos/ipc/private_memory.h"
#include "dos/ipc/shared_arena.h"
#include "dos/ipc/shared_memory.h"
#include "os2/dos.h"

using namespace os2::ipc;

namespace {

// Runs the five calls' bodies inside guarded(), so an exception comes back as
// ERROR_NOT_ENOUGH_MEMORY instead of crossing the C boundary. The two allocating calls refuse a
// null result pointer before anything is allocated, then pass the allocator's Result through
// store(). On failure store() returns the error and leaves the caller's pointer untouched.
APIRET store(PPVOID out, Result<void*> got) {
  if (!got) return got.error();
  *out = got.value();
  return NO_ERROR;
}

}  // namespace

extern "C" {

APIRET APIENTRY DosAllocMem(PPVOID ppb, ULONG cb, ULONG flag) {
  return guarded(ERROR_NOT_ENOUGH_MEMORY, [&]() -> APIRET {
    if (!ppb) return ERROR_INVALID_PARAMETER;
    return store(ppb, allocate_private(cb, flag));
  });
}

APIRET APIENTRY DosAllocSharedMem(PPVOID ppb, PCSZ pszName, ULONG cb, ULONG flag) {
  return guarded(ERROR_NOT_ENOUGH_MEMORY, [&]() -> APIRET {
    if (!ppb) return ERROR_INVALID_PARAMETER;
    // Only unnamed (giveable or gettable) blocks are offered.
    if (pszName) return ERROR_INVALID_NAME;
    return store(ppb, allocate_shared(cb, flag));
  });
}

APIRET APIENTRY DosGiveSharedMem(PVOID pb, PID pid, ULONG flag) {
  return guarded(ERROR_NOT_ENOUGH_MEMORY, [&] { return give_shared(pb, pid, flag); });
}

APIRET APIENTRY DosGetSharedMem(PVOID pb, ULONG flag) {
  return guarded(ERROR_NOT_ENOUGH_MEMORY, [&] { return get_shared(pb, flag); });
}

APIRET APIENTRY DosFreeMem(PVOID pb) {
  return guarded(ERROR_NOT_ENOUGH_MEMORY, [&] {
    // The address alone picks the allocator: one in the shared arena goes to free_shared, any
    // other to free_private, which accepts only bases it recorded itself.
    return in_arena(reinterpret_cast<uintptr_t>(pb)) ? free_shared(pb) : free_private(pb);
  });
}

}  // extern "C"
