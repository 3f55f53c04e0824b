// Chooses the process's desktop backend at first use: the Wayland
// compositor that WAYLAND_DISPLAY names when it answers (also when DISPLAY
// is set: under a Wayland session an X11 client sees neither the pointer
// outside its windows nor the other programs), else the X server that
// DISPLAY names when it is reachable, else the memory desktop. The layer
// setting OS2_DESKTOP=memory|x11|wayland forces one; a forced display
// server that cannot be reached ends the program with one line on stderr.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "desktop/desktop.h"
#include "desktop/memory_desktop.h"
#include "desktop/wayland/wayland_desktop.h"
#include "desktop/x11/x11_desktop.h"

namespace os2::desktop {

namespace {

[[noreturn]] void refuse(const std::string& why) {
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, why.c_str());
  std::exit(1);
}

bool named(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

Desktop* choose() {
  const char* setting = std::getenv("OS2_DESKTOP");
  std::string wanted = setting ? setting : "";
  if (wanted == "memory") return new MemoryDesktop();
  if (!wanted.empty() && wanted != "x11" && wanted != "wayland")
    refuse("OS2_DESKTOP is \"" + wanted + "\"; use memory, x11 or wayland");
  std::string error;
  if (wanted == "wayland" || (wanted.empty() && named("WAYLAND_DISPLAY"))) {
    if (auto w = wayland::WaylandDesktop::open(nullptr, &error)) return w.release();
    if (wanted == "wayland") refuse(error + " (OS2_DESKTOP=wayland)");
  }
  if (wanted.empty() && !named("DISPLAY")) return new MemoryDesktop();
  if (auto x = x11::X11Desktop::open(nullptr, &error)) return x.release();
  if (wanted == "x11") refuse(error + " (OS2_DESKTOP=x11)");
  return new MemoryDesktop();
}

Desktop& instance() {
  // Never destroyed: windows and threads may still reach it while the
  // process ends.
  static Desktop* const the_desktop = choose();
  return *the_desktop;
}

}  // namespace

Desktop& desktop() { return instance(); }

MemoryDesktop* memory_desktop() { return dynamic_cast<MemoryDesktop*>(&instance()); }

}  // namespace os2::desktop
