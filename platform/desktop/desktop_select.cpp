// Chooses the process's desktop backend at first use. Only the memory
// backend exists so far; the X11 backend will be chosen here when a display
// is reachable.
#include "desktop/desktop.h"
#include "desktop/memory_desktop.h"

namespace os2::desktop {

namespace {
Desktop& instance() {
  // Never destroyed: windows and threads may still reach it while the
  // process ends.
  static Desktop* const the_desktop = new MemoryDesktop();
  return *the_desktop;
}
}  // namespace

Desktop& desktop() { return instance(); }

MemoryDesktop* memory_desktop() { return dynamic_cast<MemoryDesktop*>(&instance()); }

}  // namespace os2::desktop
