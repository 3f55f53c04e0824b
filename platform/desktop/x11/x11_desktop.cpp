// The X11 Desktop: opening, the event thread, and the calls that only read
// what the backend keeps. Surfaces are in x11_surface.cpp, the handling of
// X events in x11_dispatch.cpp.
#include "desktop/x11/x11_desktop.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>

namespace os2::desktop::x11 {

std::unique_ptr<X11Desktop> X11Desktop::open(const char* display, std::string* error) {
  auto connection = Connection::open(display, error);
  if (!connection) return nullptr;
  std::unique_ptr<X11Desktop> desktop(new X11Desktop(std::move(connection)));
  desktop->start();
  return desktop;
}

X11Desktop::X11Desktop(std::unique_ptr<Connection> connection) : m_x(std::move(connection)) {}

void X11Desktop::start() {
  {
    auto lock = m_x->lock();
    Display* d = m_x->display();
    m_screen = {DisplayWidth(d, m_x->screen()), DisplayHeight(d, m_x->screen())};
    m_wm_protocols = m_x->atom("WM_PROTOCOLS");
    m_wm_delete = m_x->atom("WM_DELETE_WINDOW");
    m_wm_state = m_x->atom("WM_STATE");
    // The root's size follows RandR changes through its ConfigureNotify.
    XWindowAttributes root{};
    XGetWindowAttributes(d, m_x->root(), &root);
    XSelectInput(d, m_x->root(), root.your_event_mask | StructureNotifyMask);
    // Characters come through an input method when one opens (Xlib's own
    // one at least); without one, from the keysyms.
    XSetLocaleModifiers("");
    m_input_method = XOpenIM(d, nullptr, nullptr, nullptr);
    start_programs();
    m_monitors = std::make_unique<Monitors>(d);
    m_monitors->start();
  }
  m_thread = std::thread([this] { run_event_thread(); });
}

X11Desktop::~X11Desktop() {
  m_stop = true;
  m_x->wake_event_thread();
  if (m_thread.joinable()) m_thread.join();
  auto lock = m_x->lock();
  if (m_x->lost()) return;
  for (auto& [id, s] : m_surfaces) {
    s.image.reset();
    if (s.input_context) XDestroyIC(s.input_context);
    XDestroyWindow(m_x->display(), s.window);
  }
  m_surfaces.clear();
  if (m_input_method) XCloseIM(m_input_method);
}

// Waits for X events or a wake-up, with no timeout: an idle process
// sleeps here.
void X11Desktop::run_event_thread() {
  Display* d = m_x->display();
  while (!m_stop) {
    {
      auto lock = m_x->lock();
      bool asked = false;
      do {
        while (!m_x->lost() && XPending(d) > 0) {
          XEvent event;
          XNextEvent(d, &event);
          dispatch(event);
        }
        // What the batch changed is read once; the requests may read
        // events that poll() will not see.
        asked = !m_x->lost() && settle_programs();
      } while (asked && XQLength(d) > 0);
      send_painted();
    }
    if (m_x->lost()) {
      std::fprintf(stderr, "%s\n", m_x->lost_reason().c_str());
      post(DesktopLost{m_x->lost_reason()});
      wake_layer_if_posted();
      return;
    }
    wake_layer_if_posted();
    pollfd fds[2] = {{ConnectionNumber(d), POLLIN, 0}, {m_x->wake_fd(), POLLIN, 0}};
    if (poll(fds, 2, -1) < 0 && errno != EINTR) break;
    if (fds[1].revents & POLLIN) m_x->drain_wake_fd();
  }
}


uint64_t X11Desktop::now_ms() const { return steady_ms(); }

Size X11Desktop::screen_size() const {
  auto lock = m_x->lock();
  return m_screen;
}

PointerState X11Desktop::pointer() const {
  if (raw_pointer()) return m_raw->state();
  auto lock = m_x->lock();
  // Nothing here watches the pointer: the server says where it is.
  if (m_surfaces.empty() && m_raw && m_raw->can_watch() && !m_x->lost()) return m_raw->query_now();
  return m_pointer;
}

Time X11Desktop::input_time() const {
  auto lock = m_x->lock();
  // Raw events see input on every window, ours included.
  return raw_pointer() && m_raw->input_time() != CurrentTime ? std::max(m_raw->input_time(), m_input_time)
                                                             : m_input_time;
}

WindowId X11Desktop::surface_of(::Window window) const {
  auto lock = m_x->lock();
  return m_surfaces.count(window) ? window : 0;
}

// The window manager's stack of everybody's windows, then those of ours it
// does not list (pop-ups, windows not shown yet) in our order on top.
std::vector<WindowId> X11Desktop::stacking() const {
  auto lock = m_x->lock();
  std::vector<WindowId> out = m_foreign->stacking();
  for (WindowId id : m_stack)
    if (std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
  return out;
}

WindowId X11Desktop::active_window() const {
  auto lock = m_x->lock();
  return m_active ? m_active : m_foreign->active();
}

}  // namespace os2::desktop::x11
