// See x11_connection.h.
#include "desktop/x11/x11_connection.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace os2::desktop::x11 {

namespace {

// Bounds the list for a caller that rarely takes errors: the 65th drops the oldest, while the
// error count still reaches 65.
constexpr size_t kErrorsKept = 64;

// Xlib's handlers are process-wide; they find the connection by display.
std::mutex g_registry_mutex;
// Heap-allocated and never freed, so a handler running during static destruction still finds a
// valid list. Callers hold g_registry_mutex.
std::vector<Connection*>& registry() {
  static auto* list = new std::vector<Connection*>;
  return *list;
}

Connection* find(Display* d) {
  std::lock_guard lock(g_registry_mutex);
  for (Connection* c : registry())
    if (c->display() == d) return c;
  return nullptr;
}

}  // namespace

std::unique_ptr<Connection> Connection::open(const char* name, std::string* error) {
  static std::once_flag handlers;
  // XInitThreads() has to precede the other Xlib calls, and the handlers need installing only once
  // per process.
  std::call_once(handlers, [] {
    XInitThreads();
    XSetErrorHandler(&Connection::on_error);
    XSetIOErrorHandler(&Connection::on_io_error);
  });
  Display* d = XOpenDisplay(name);
  std::string shown = name ? name : XDisplayName(nullptr);
  if (!d) {
    if (error) *error = "cannot open the X display \"" + shown + "\"";
    return nullptr;
  }
  return std::unique_ptr<Connection>(new Connection(d, shown));
}

Connection::Connection(Display* d, std::string name)
    : m_display(d),
      m_root(DefaultRootWindow(d)),
      m_screen(DefaultScreen(d)),
      m_name(std::move(name)),
      m_wake_fd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  XSetIOErrorExitHandler(d, &Connection::on_io_error_exit, nullptr);
  std::lock_guard lock(g_registry_mutex);
  registry().push_back(this);
}

Connection::~Connection() {
  {
    // Unregistering comes first, in its own scope: XCloseDisplay() may run the error handler,
    // whose find() takes this non-recursive mutex again.
    std::lock_guard lock(g_registry_mutex);
    std::erase(registry(), this);
  }
  // A lost display is left alone: Xlib has nothing left to close.
  if (!lost()) XCloseDisplay(m_display);
  if (m_wake_fd >= 0) close(m_wake_fd);
}

Connection::Lock::Lock(Connection& c) : m_c(c) {
  m_c.m_mutex.lock();
  ++m_c.m_depth;
}

Connection::Lock::~Lock() {
  // Nested locks only count down: with two held, the first release goes from 2 to 1 and sends
  // nothing, the second reaches 0 and flushes.
  if (--m_c.m_depth == 0 && !m_c.lost()) {
    XFlush(m_c.m_display);
    // QueuedAlready only looks at Xlib's queue, without reading the socket.
    if (XEventsQueued(m_c.m_display, QueuedAlready) > 0) m_c.wake_event_thread();
  }
  m_c.m_mutex.unlock();
}

Atom Connection::atom(const char* name) {
  auto it = m_atoms.find(name);
  if (it != m_atoms.end()) return it->second;
  // After a loss, None is cached for names not yet interned.
  Atom a = lost() ? None : XInternAtom(m_display, name, False);
  m_atoms.emplace(name, a);
  return a;
}

std::vector<Connection::Error> Connection::take_errors() {
  std::lock_guard lock(m_errors_mutex);
  std::vector<Error> out;
  out.swap(m_errors);
  return out;
}

void Connection::wake_event_thread() {
  uint64_t one = 1;
  // Wake-ups add up in the eventfd counter. A write fails with EAGAIN only when the counter is
  // nearly full, and it is readable then anyway.
  [[maybe_unused]] ssize_t n = write(m_wake_fd, &one, sizeof one);
}

void Connection::drain_wake_fd() {
  uint64_t count;
  // One read resets the counter, so three wake-ups cost one pass; at zero it returns at once
  // instead of blocking.
  [[maybe_unused]] ssize_t n = read(m_wake_fd, &count, sizeof count);
}

int Connection::on_error(Display* d, XErrorEvent* e) {
  if (Connection* c = find(d)) {
    std::lock_guard lock(c->m_errors_mutex);
    if (c->m_errors.size() >= kErrorsKept) c->m_errors.erase(c->m_errors.begin());
    c->m_errors.push_back({e->error_code, e->request_code, e->resourceid});
    ++c->m_error_count;
  }
  return 0;
}

int Connection::on_io_error(Display* d) {
  if (Connection* c = find(d)) {
    if (!c->m_lost.load()) {
      // The reason is written before the flag, so a thread that sees lost() true reads a finished
      // string.
      c->m_lost_reason = "lost the connection to the X server " + c->m_name;
      c->m_lost.store(true);
    }
    c->wake_event_thread();
  }
  return 0;
}

// Returning from here (instead of exiting, Xlib's default) leaves the
// display marked dead; the event thread tells the layer.
void Connection::on_io_error_exit(Display*, void*) {}

}  // namespace os2::desktop::x11
