// The process's one connection to the Wayland compositor and the globals
// the backend binds from its registry. Optional globals (decorations,
// xdg-output, the seat) are null when the compositor offers none; the
// features that need them check.
//
// Threads: requests may be made from any thread while holding lock();
// only the event thread reads and dispatches events. A protocol error or
// a closed socket marks the connection lost, with the reason to tell.
#pragma once

#include <wayland-client.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "desktop/wayland/wayland_outputs.h"

struct xdg_wm_base;
struct zxdg_decoration_manager_v1;
struct zxdg_output_manager_v1;

namespace os2::desktop::wayland {


struct Globals {
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  xdg_wm_base* wm_base = nullptr;
  zxdg_decoration_manager_v1* decorations = nullptr;
  zxdg_output_manager_v1* output_manager = nullptr;
  // The first seat, the user's (a second one, rare, is not followed);
  // bound by the seat itself so that it hears the first capabilities.
  uint32_t seat_name = 0;
  uint32_t seat_version = 0;
};

// A global the compositor offers, by its registry name and version.
struct Offered {
  uint32_t name = 0;
  uint32_t version = 0;
};

class Connection {
 public:
  // Connects to the compositor (null: $WAYLAND_DISPLAY) and binds the
  // globals, with a round trip so they are known on return. Nothing, with
  // *error set, when no compositor answers or it lacks what every surface
  // needs (wl_compositor, wl_shm, xdg_wm_base).
  static std::unique_ptr<Connection> open(const char* name, std::string* error);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Held for every request and while events are dispatched; the same
  // thread may take it again.
  [[nodiscard]] std::unique_lock<std::recursive_mutex> lock() { return std::unique_lock(m_mutex); }

  wl_display* display() const { return m_display; }
  wl_registry* registry() const { return m_registry; }
  const Globals& globals() const { return m_globals; }
  // The first global of an interface the compositor offers, for the
  // backend's parts that bind their own (window providers, sensors);
  // nothing when it offers none.
  std::optional<Offered> offered(const char* interface) const;
  Outputs& outputs() { return *m_outputs; }
  const std::string& name() const { return m_name; }
  // True once the compositor closed the connection or sent a protocol
  // error; reason() then says which, in one line.
  bool lost();
  std::string reason();

  // Sends what was asked; call under lock(). Anything the socket does not
  // take now goes out from the event thread.
  void flush();
  bool wants_flush() const { return m_flush_pending; }
  void flushed() { m_flush_pending = false; }

  // The descriptor the event thread waits on besides the display's.
  int wake_fd() const { return m_wake_fd; }
  void wake_event_thread();
  void drain_wake_fd();

 private:
  explicit Connection(wl_display* display, std::string name);
  static void on_global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version);
  static void on_global_remove(void* data, wl_registry* registry, uint32_t name);

  wl_display* m_display = nullptr;
  wl_registry* m_registry = nullptr;
  std::string m_name;
  Globals m_globals;
  std::map<std::string, Offered, std::less<>> m_offered;
  std::unique_ptr<Outputs> m_outputs;
  std::recursive_mutex m_mutex;
  bool m_flush_pending = false;
  int m_wake_fd = -1;
};

}  // namespace os2::desktop::wayland
