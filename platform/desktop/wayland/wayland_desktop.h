// The Desktop on a Wayland compositor (libwayland-client). Our top-level
// windows are xdg toplevels that PM draws entirely; menus and other
// pop-ups are xdg popups of the window the user works in
// (wayland_surface.h). Input comes from the seat (wayland_seat.h), the
// screen size from the outputs (wayland_outputs.h).
//
// One event thread sleeps in poll() on the display's descriptor, the wake
// descriptor and the key repeat timer, with no timeout: an idle process
// makes no wake-ups. It reads and dispatches events with the connection
// held (prepare_read, read_events, dispatch_pending), queues the Desktop
// events they make, and wakes the layer's queues after letting go of the
// connection. A protocol error or a lost compositor is reported once, as
// DesktopLost, which ends the layer's message loops and so the program
// through its exit list.
//
// What Wayland does not give a client: the place of its windows on the
// screen (PM keeps the frames it asked for), other programs' windows, the
// pointer outside our surfaces (but for the pointer sensors at the screen's
// places while an input hook watches, pointer_sensors.h), restacking and
// activating by request. The stack and the active window are ours as PM
// sees them; other programs' windows come from a window provider where the
// compositor offers one (window_provider.h).
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "desktop/desktop.h"
#include "desktop/desktop_events.h"
#include "desktop/wayland/activation.h"
#include "desktop/wayland/data_device.h"
#include "desktop/wayland/pointer_sensors.h"
#include "desktop/wayland/wayland_connection.h"
#include "desktop/wayland/wayland_seat.h"
#include "desktop/wayland/wayland_surface.h"
#include "desktop/wayland/window_provider.h"

namespace os2::desktop::wayland {

class WaylandDesktop final : public Desktop {
 public:
  // Connects (null: $WAYLAND_DISPLAY) and starts the event thread;
  // nothing, with *error set, when no compositor answers.
  static std::unique_ptr<WaylandDesktop> open(const char* display, std::string* error);
  ~WaylandDesktop() override;

  // ---- Desktop ----
  const char* backend_name() const override { return "wayland"; }
  uint64_t now_ms() const override;
  bool manual_clock() const override { return false; }
  Size screen_size() const override;
  PointerState pointer() const override;
  std::vector<Rect> monitors() const override;
  std::optional<Rect> active_fullscreen_area() const override;
  std::vector<ForeignProgram> foreign_programs() const override;
  std::optional<ForeignProgram> foreign_program(WindowId id) const override;
  bool is_foreign(WindowId id) const override;
  WindowId foreign_window_at(int32_t x, int32_t y) const override;
  std::vector<WindowId> stacking() const override;
  WindowId active_window() const override;
  bool activate(WindowId id) override;
  void deactivate(WindowId id) override;
  bool restack(WindowId id, StackPlace place, WindowId sibling) override;
  bool move_foreign(WindowId id, const Rect& frame) override;
  bool set_foreign_visible(WindowId id, bool visible) override;
  bool set_foreign_state(WindowId id, WindowState state) override;
  WindowId create_surface(const SurfaceInfo& info) override;
  void destroy_surface(WindowId id) override;
  void update_surface(WindowId id, const SurfaceInfo& info) override;
  void surface_painted(WindowId id, const Rect& area) override;
  std::shared_ptr<gpi::PixelBuffer> surface_pixels(WindowId id) override;
  void set_surface_icon(WindowId, const gpi::ArgbImage&) override {}
  bool begin_move(WindowId id) override;
  std::optional<uint32_t> launch(const std::string& path) override;
  void answer_drag(uint64_t drag, uint64_t sequence, DropAction action) override;
  void finish_drag(uint64_t drag, bool accepted) override;
  uint64_t begin_drag(const DragContent& content) override;
  void watch_pointer(bool on) override;
  std::vector<Event> take_events() override { return m_events.take(); }
  void set_wake_handler(std::function<void()> handler) override { m_events.set_wake_handler(std::move(handler)); }
  void layer_idle() override;

  // What the backend holds of a surface: the layer's frame, with the size
  // the compositor gave it; nothing for no such surface.
  std::optional<SurfaceInfo> surface_info(WindowId id) const;
  // A surface has painted pixels not yet sent, or a frame the compositor
  // has not yet shown.
  bool frames_pending() const;

  // ---- For the backend's parts (under the connection's lock) ----
  Connection& connection() { return *m_c; }
  void post(Event event) { m_events.post(std::move(event)); }
  WaylandSurface* surface_of(wl_surface* surface) const;
  uint32_t input_serial() const { return m_seat ? m_seat->input_serial() : 0; }
  wl_seat* seat() const { return m_seat ? m_seat->seat() : nullptr; }
  void keyboard_focus(WaylandSurface* surface, bool entered);
  // The pointer sensors while an input hook watches the pointer, else null.
  PointerSensors* sensors() const { return m_sensors.get(); }
  // An id for a window that is not a surface of ours (window providers).
  WindowId new_window_id() { return m_next_id++; }
  // The seat has the pointer on one of our surfaces (it reports the
  // pointer there itself).
  bool pointer_on_our_surface() const { return m_seat && m_seat->pointer_on_surface(); }
  // One of our toplevels is shown with this title (window providers
  // telling ours from the compositor's list where it gives no owner).
  bool shows_toplevel(const std::string& title) const;
  // The event thread also waits for `fd` and calls `readable` (under the
  // connection's lock) when it can be read, until unwatch_fd.
  void watch_fd(int fd, std::function<void()> readable);
  void unwatch_fd(int fd);
  // The compositor ended a pop-up's grab (a click outside our windows).
  void popup_dismissed(WaylandSurface& popup);
  // Null when the compositor offers no data device.
  DataDevice* data_device() const { return m_dnd.get(); }
  // Our own drag is over: the compositor kept the button's release.
  void drag_released() { m_seat->buttons_released(); }

 private:
  explicit WaylandDesktop(std::unique_ptr<Connection> connection);
  void start();
  void run_event_thread();
  bool read_and_dispatch(bool readable);
  void wake_layer_if_posted() { m_events.wake_if_posted(); }
  WaylandSurface* find(WindowId id) const;
  WaylandSurface* find_locked(WindowId id) const {
    auto lock = m_c->lock();
    return find(id);
  }
  WindowProvider* windows() const;
  void call_watched(int fd);
  WaylandSurface* popup_parent() const;
  void hide_popups_of(WindowId id);
  void send_painted();

  std::unique_ptr<Connection> m_c;
  std::unique_ptr<Seat> m_seat;
  std::unique_ptr<WindowProvider> m_windows;  // null: only ours are known
  std::unique_ptr<DataDevice> m_dnd;          // null: no drags
  std::unique_ptr<Activation> m_activation;   // null: launches carry no token
  std::unique_ptr<PointerSensors> m_sensors;  // under the lock
  std::vector<std::pair<int, std::function<void()>>> m_watched;  // under the lock
  // Under the connection's lock:
  std::map<WindowId, std::unique_ptr<WaylandSurface>> m_surfaces;
  std::vector<WindowId> m_stack;  // our surfaces, bottom to top
  WindowId m_active = 0;
  WindowId m_focus = 0;           // the toplevel with the keyboard
  WindowId m_next_id = 1;
  mutable bool m_said_no_windows = false;
  std::atomic<bool> m_paint_due = false;

  DesktopEvents m_events;

  std::thread m_thread;
  std::atomic<bool> m_stop{false};
};

}  // namespace os2::desktop::wayland
