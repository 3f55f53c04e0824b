// The Desktop on an X server (Xlib). Our top-level windows are X
// top-level windows without window-manager decorations (PM draws its own
// frame); pop-ups are override-redirect windows. Their pixels are shown
// from the layer's pixel buffers (x11_image.h).
//
// One event thread waits in poll() on the connection's descriptor and a
// wake-up descriptor, with no timeout: an idle process sleeps there. It
// reads and dispatches every X event (x11_dispatch.cpp, the one place
// where they arrive), queues the Desktop events they make, and wakes the
// layer's message queues after releasing the connection, so the layer's
// locks are never taken under the connection's.
//
// Coordinates: PM counts from the bottom left of the screen, X from the
// top left; only this backend converts.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "desktop/desktop.h"
#include "desktop/desktop_events.h"
#include "desktop/x11/foreign_windows.h"
#include "desktop/x11/monitors.h"
#include "desktop/x11/raw_pointer.h"
#include "desktop/x11/x11_connection.h"
#include "desktop/x11/x11_image.h"
#include "desktop/x11/xdnd_source.h"
#include "desktop/x11/xdnd_target.h"

namespace os2::desktop::x11 {

class X11Desktop final : public Desktop {
 public:
  // Connects to the display (null: $DISPLAY) and starts the event thread;
  // nothing, with *error set, when the display is not reachable.
  static std::unique_ptr<X11Desktop> open(const char* display, std::string* error);
  ~X11Desktop() override;

  // ---- Desktop ----
  const char* backend_name() const override { return "x11"; }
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
  void set_surface_icon(WindowId id, const gpi::ArgbImage& icon) override;
  bool begin_move(WindowId id) override;
  std::optional<uint32_t> launch(const std::string& path) override;
  void answer_drag(uint64_t drag, uint64_t sequence, DropAction action) override;
  void finish_drag(uint64_t drag, bool accepted) override;
  void watch_pointer(bool on) override;
  uint64_t begin_drag(const DragContent& content) override;
  std::vector<Event> take_events() override { return m_events.take(); }
  void set_wake_handler(std::function<void()> handler) override { m_events.set_wake_handler(std::move(handler)); }

  // ---- For the backend's parts ----
  Connection& connection() { return *m_x; }
  // Queues an event for the layer. The layer is woken once the event
  // thread has released the connection.
  void post(Event event) { m_events.post(std::move(event)); }
  int32_t screen_height() const { return screen_size().cy; }
  // Our surface's id for an X window, 0 when it is not one of ours.
  WindowId surface_of(::Window window) const;
  // Server time of the latest input on our windows (CurrentTime before).
  Time input_time() const;
  // Sends what the layer painted to the server now. A thread that runs a
  // message loop has it sent when its loop goes idle; the event thread
  // sends what other threads paint.
  void send_painted();
  void layer_idle() override;

 private:
  struct Surface {
    ::Window window = 0;
    SurfaceInfo info;                        // as the layer last said
    std::vector<Rect> moves_asked;           // frames we asked for, not yet seen
    bool mapped = false;                     // as we last asked
    bool iconic = false;                     // the window manager shows it as an icon
    XIC input_context = nullptr;
    std::shared_ptr<gpi::PixelBuffer> pixels;
    std::unique_ptr<Image> image;
  };

  explicit X11Desktop(std::unique_ptr<Connection> connection);
  void start();
  void run_event_thread();
  void wake_layer_if_posted() { m_events.wake_if_posted(); }

  // x11_dispatch.cpp: every X event passes through dispatch().
  void dispatch(XEvent& event);
  void on_button(XEvent& event);
  void on_motion(XEvent& event);
  void on_key(XEvent& event);
  void on_expose(XEvent& event);
  void on_configure(XEvent& event);
  void on_map_change(XEvent& event);
  void on_property(XEvent& event);
  void on_focus(XEvent& event);
  void on_client_message(XEvent& event);
  void pointer_input(PointerEvent::Kind kind, unsigned int x_button, int x_root, int y_root, unsigned int state,
                     Time time);

  // x11_surface.cpp: our windows and what the window manager knows of them.
  ::Window create_window(const SurfaceInfo& info);
  void set_title(::Window window, const std::string& title);
  void set_size_hints(::Window window, const SurfaceInfo& info);
  void apply_frame(Surface& s, const Rect& frame);
  void apply_visibility(Surface& s, const SurfaceInfo& info);
  void send_wm_message(::Window window, const char* type, long l0, long l1, long l2, long l3, long l4);
  Rect to_x(const Rect& pm) const;
  Rect from_x(int x, int y, int cx, int cy) const;
  Surface* find(WindowId id);
  const Surface* find(WindowId id) const;
  void grab_for_popups();

  // x11_move.cpp: moving a surface by the title bar the layer draws, when
  // no window manager does it for us.
  void follow_own_move(const XMotionEvent& event);
  void end_own_move(Time time);

  // x11_desktop_programs.cpp: other programs' windows, the pointer over
  // the whole screen, drops and the launcher.
  void start_programs();
  bool dispatch_to_programs(XEvent& event);  // true: the event was theirs alone
  bool settle_programs();                    // after a batch of events; true: it asked the server
  bool raw_pointer() const;                  // pointer events come from XInput2, not our windows
  void update_pointer_watch();               // raw events while a hook, a drag or a surface wants them
  bool activate_foreign(WindowId id);
  bool restack_foreign(WindowId id, StackPlace place, WindowId sibling);

  std::unique_ptr<Connection> m_x;
  // Under the connection's lock:
  std::map<WindowId, Surface> m_surfaces;
  std::vector<WindowId> m_stack;  // our surfaces, bottom to top
  WindowId m_active = 0;
  Size m_screen;
  PointerState m_pointer;
  Time m_input_time = CurrentTime;
  bool m_pointer_watched = false;  // the layer watches the pointer (an input hook)
  XIM m_input_method = nullptr;
  ::Window m_grab = 0;  // the pop-up holding the pointer
  std::atomic<bool> m_paint_due = false;  // a surface has painted pixels not yet sent
  struct OwnMove {
    ::Window window = 0;  // the surface following the pointer, 0 for none
    int dx = 0, dy = 0;   // from the window's origin to the pointer (X coordinates)
  } m_move;
  Atom m_wm_protocols = None, m_wm_delete = None, m_wm_state = None;

  DesktopEvents m_events;

  std::unique_ptr<ForeignWindows> m_foreign;
  std::unique_ptr<Monitors> m_monitors;
  std::unique_ptr<RawPointer> m_raw;
  std::unique_ptr<XdndTarget> m_xdnd;
  std::unique_ptr<XdndSource> m_xdnd_source;

  std::thread m_thread;
  std::atomic<bool> m_stop{false};
};

}  // namespace os2::desktop::x11
