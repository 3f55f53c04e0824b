// WinCancelShutdown; see shutdown.h.
#include "pm/shutdown.h"

#include <mutex>
#include <set>

#include "os2/win.h"
#include "pm/messages.h"
#include "pm/window_manager.h"

namespace os2::pm {

namespace {

struct ShutdownExemptions {
  std::mutex mutex;
  std::set<HMQ> queues;  // asked to stay out always; pruned as queues go
};

ShutdownExemptions& exemptions() {
  static auto* const the_exemptions = new ShutdownExemptions();
  return *the_exemptions;
}

}  // namespace

bool stays_out_of_shutdown(HMQ hmq) {
  auto& e = exemptions();
  std::lock_guard lock(e.mutex);
  return e.queues.count(hmq) && wm().find_queue(hmq);
}

}  // namespace os2::pm

extern "C" BOOL APIENTRY WinCancelShutdown(HMQ hmq, BOOL fCancelAlways) {
  using namespace os2::pm;
  return guarded(BOOL{FALSE}, [&]() -> BOOL {
    if (!wm().find_queue(hmq)) return fail(PMERR_INVALID_HMQ, FALSE);
    // Without fCancelAlways only a shutdown in progress is cancelled for the
    // queue; the session runs none now, so there is nothing to record.
    if (!fCancelAlways) return TRUE;
    auto& e = exemptions();
    std::lock_guard lock(e.mutex);
    std::erase_if(e.queues, [](HMQ queue) { return !wm().find_queue(queue); });
    e.queues.insert(hmq);
    return TRUE;
  });
}
