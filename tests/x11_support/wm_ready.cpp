// See wm_ready.h.
#include "wm_ready.h"

#include <X11/Xlib.h>

#include <chrono>
#include <string>

#include "x11_server.h"

namespace x11_test {

namespace {

// A reparenting window manager moves a managed window into a frame of its own, so a parent other
// than the root means managed.
bool framed(Display* d, Window w) {
  Window root = None, parent = None, *children = nullptr;
  unsigned int n = 0;
  if (!XQueryTree(d, w, &root, &parent, &children, &n)) return false;
  if (children) XFree(children);
  return parent != root;
}

}  // namespace

bool map_managed(Display* d, unsigned long window) {
  auto shown = [&] {
    XWindowAttributes a{};
    return framed(d, window) && XGetWindowAttributes(d, window, &a) && a.map_state == IsViewable;
  };
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline) {
    // A dropped map request is never answered, so it is sent anew after each second without
    // success, about 30 times at most.
    XMapRaised(d, window);
    if (wait_until(d, shown, std::chrono::milliseconds(1000))) return true;
  }
  return false;
}

bool wait_for_window_manager(Display* d) {
  Window probe = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
  bool managed = map_managed(d, probe);
  XDestroyWindow(d, probe);
  XSync(d, False);
  return managed;
}

bool window_manager_ready(Display* d) {
  // Holds only the last name that succeeded: after a failure the next call probes again, as does a
  // change of display.
  static std::string ready_on;
  if (ready_on == DisplayString(d)) return true;
  if (!wait_for_window_manager(d)) return false;
  ready_on = DisplayString(d);
  return true;
}

}  // namespace x11_test
