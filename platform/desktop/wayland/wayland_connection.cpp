// See wayland_connection.h.
#include "desktop/wayland/wayland_connection.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace os2::desktop::wayland {

namespace {

// Binds at the lower of two versions: a bind above what the compositor offers is a protocol error,
// and one above `wanted` could bring events this code has no handler for. Offered 6 and wanted 4
// gives 4; offered 3 gives 3.
template <typename T>
T* bind(wl_registry* registry, uint32_t name, const wl_interface* interface, uint32_t offered, uint32_t wanted) {
  return static_cast<T*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

// The compositor checks that we are alive.
void on_ping(void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); }
const xdg_wm_base_listener kWmBaseListener = {on_ping};


// libwayland's own account of a protocol error, kept for the one line
// the desktop prints when the connection ends rather than printed apart.
std::mutex g_log_mutex;
std::string g_last_log;

// A message longer than 511 characters is cut. The trailing newlines go because reason() puts the
// text at the end of a single line.
void keep_log(const char* format, va_list args) {
  char text[512];
  vsnprintf(text, sizeof text, format, args);
  std::lock_guard lock(g_log_mutex);
  g_last_log = text;
  while (!g_last_log.empty() && g_last_log.back() == '\n') g_last_log.pop_back();
}

// Serves the messages only: open() still passes the caller's own `name`, null included, to
// libwayland. An empty variable counts as unset here.
std::string display_name(const char* name) {
  if (name) return name;
  const char* env = std::getenv("WAYLAND_DISPLAY");
  return env && *env ? env : "wayland-0";
}

}  // namespace

std::unique_ptr<Connection> Connection::open(const char* name, std::string* error) {
  std::string shown = display_name(name);
  // Set before connecting, so that whatever libwayland logs from the first call on is kept.
  wl_log_set_handler_client(keep_log);
  wl_display* display = wl_display_connect(name);
  if (!display) {
    *error = "cannot connect to the Wayland compositor " + shown + ": " + std::strerror(errno);
    return nullptr;
  }
  // From here the object owns the display, so each early return below also destroys what was bound
  // and disconnects.
  std::unique_ptr<Connection> c(new Connection(display, shown));
  // Static because libwayland keeps the pointer to the listener rather than a copy.
  static const wl_registry_listener listener = {&Connection::on_global, &Connection::on_global_remove};
  c->m_registry = wl_display_get_registry(display);
  wl_registry_add_listener(c->m_registry, &listener, c.get());
  // The globals, then the first events of what was bound (outputs' modes).
  if (wl_display_roundtrip(display) < 0 || wl_display_roundtrip(display) < 0) {
    *error = "the Wayland compositor " + shown + " did not answer";
    return nullptr;
  }
  const Globals& g = c->m_globals;
  const char* lacking = !g.compositor ? "wl_compositor" : !g.shm ? "wl_shm" : !g.wm_base ? "xdg_wm_base" : nullptr;
  if (lacking) {
    *error = "the Wayland compositor " + shown + " offers no " + lacking;
    return nullptr;
  }
  return c;
}

Connection::Connection(wl_display* display, std::string name)
    : m_display(display), m_name(std::move(name)), m_outputs(std::make_unique<Outputs>()) {
  // Non-blocking, so that a drain with no wake-up waiting returns at once instead of stalling the
  // event thread.
  m_wake_fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

Connection::~Connection() {
  if (m_wake_fd >= 0) close(m_wake_fd);
  // The outputs were handed the xdg-output manager, so they go before it. The display goes last,
  // since destroying any proxy still needs it.
  m_outputs.reset();
  Globals& g = m_globals;
  if (g.output_manager) zxdg_output_manager_v1_destroy(g.output_manager);
  if (g.decorations) zxdg_decoration_manager_v1_destroy(g.decorations);
  if (g.wm_base) xdg_wm_base_destroy(g.wm_base);
  if (g.shm) wl_shm_destroy(g.shm);
  if (g.compositor) wl_compositor_destroy(g.compositor);
  if (m_registry) wl_registry_destroy(m_registry);
  // The compositor drops whatever else of ours it held.
  wl_display_disconnect(m_display);
}

void Connection::on_global(void* data, wl_registry* registry, uint32_t name, const char* interface,
                           uint32_t version) {
  auto* c = static_cast<Connection*>(data);
  Globals& g = c->m_globals;
  std::string_view i = interface;
  // Keeps the first global of an interface; a second wl_output, say, leaves the entry as it is.
  c->m_offered.try_emplace(std::string(i), Offered{name, version});
  if (i == wl_compositor_interface.name) {
    g.compositor = bind<wl_compositor>(registry, name, &wl_compositor_interface, version, 4);
  } else if (i == wl_shm_interface.name) {
    g.shm = bind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
  } else if (i == xdg_wm_base_interface.name) {
    g.wm_base = bind<xdg_wm_base>(registry, name, &xdg_wm_base_interface, version, 2);
    xdg_wm_base_add_listener(g.wm_base, &kWmBaseListener, nullptr);
  } else if (i == zxdg_decoration_manager_v1_interface.name) {
    g.decorations = bind<zxdg_decoration_manager_v1>(registry, name, &zxdg_decoration_manager_v1_interface, version, 1);
  } else if (i == zxdg_output_manager_v1_interface.name) {
    g.output_manager = bind<zxdg_output_manager_v1>(registry, name, &zxdg_output_manager_v1_interface, version, 3);
    // Globals come in no promised order, so outputs may already have been added when the manager
    // turns up.
    c->m_outputs->use_xdg_output(g.output_manager);
  } else if (i == wl_seat_interface.name && !g.seat_name) {
    g.seat_name = name;
    g.seat_version = version;
  } else if (i == wl_output_interface.name) {
    c->m_outputs->add(registry, name, version);
  }
}

void Connection::on_global_remove(void* data, wl_registry*, uint32_t name) {
  // A removal carries only the number, not the interface, so the outputs are told of every removed
  // global.
  static_cast<Connection*>(data)->m_outputs->remove(name);
}

std::optional<Offered> Connection::offered(const char* interface) const {
  // The map's std::less<> lets it be searched by string_view, without building a std::string.
  auto it = m_offered.find(std::string_view(interface));
  if (it == m_offered.end()) return std::nullopt;
  return it->second;
}

// libwayland never clears this error: a lost connection stays lost.
bool Connection::lost() { return wl_display_get_error(m_display) != 0; }

std::string Connection::reason() {
  int code = wl_display_get_error(m_display);
  // EPROTO means the compositor sent a protocol error, which has details to fetch; any other code
  // is a plain errno.
  if (code != EPROTO) return "lost the connection to the Wayland compositor " + m_name + ": " + std::strerror(code);
  const wl_interface* interface = nullptr;
  uint32_t id = 0;
  uint32_t error = wl_display_get_protocol_error(m_display, &interface, &id);
  std::string said;
  {
    std::lock_guard lock(g_log_mutex);
    said = g_last_log;
  }
  std::string prefix = "the Wayland compositor " + m_name + " ended the connection: ";
  if (!said.empty()) return prefix + said;
  // Used when nothing was logged; it reads like "protocol error 3 on xdg_surface@12".
  return prefix + "protocol error " + std::to_string(error) + " on " +
         (interface ? interface->name : "an unknown object") + "@" + std::to_string(id);
}

void Connection::flush() {
  // EAGAIN means the socket is full and the rest stays in libwayland's buffer. The flag is set
  // before the wake-up, so the event thread tries again and, if the socket is still full, polls
  // for POLLOUT too.
  if (wl_display_flush(m_display) < 0 && errno == EAGAIN) {
    m_flush_pending = true;
    wake_event_thread();
  }
}

void Connection::wake_event_thread() {
  // An eventfd takes exactly eight bytes and adds them to its counter.
  uint64_t one = 1;
  ssize_t ignored = write(m_wake_fd, &one, sizeof one);
  (void)ignored;
}

void Connection::drain_wake_fd() {
  uint64_t count = 0;
  // One read resets the counter, however many wake-ups came: three give a count of 3 and a single
  // drain. Left unread, it would make every poll() return at once.
  ssize_t ignored = read(m_wake_fd, &count, sizeof count);
  (void)ignored;
}

}  // namespace os2::desktop::wayland
