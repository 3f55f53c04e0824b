// Other programs' windows and the pointer on GNOME Shell, from our Shell
// extension (gnome-extension/, interface org.quenvale.Desktop1) over the
// user's own session bus, with sd-bus. The bus descriptor is one more
// descriptor of the event thread's poll (WaylandDesktop::watch_fd): no
// thread of its own, nothing while the bus is quiet.
//
// The extension may be missing, disabled or restarted while we run: its
// windows go (ProgramChanged kRemoved) when its name loses its owner and
// come again when a new owner appears. Only the owner of the name is
// listened to. Coordinates are turned from the shell's (top-left origin)
// into PM's with the height of the extension's monitors.
//
// Calls are made under the connection's lock. A method call may read
// signals ahead of its reply, which the descriptor then no longer shows:
// each call is followed by handling what was read.
#pragma once

#include <systemd/sd-bus.h>

#include <map>
#include <memory>
#include <string>

#include "desktop/wayland/window_provider.h"

namespace os2::desktop::wayland {

class GnomeWindows final : public WindowProvider {
 public:
  static constexpr const char* kBusName = "org.quenvale.Desktop1";
  static constexpr const char* kUuid = "quenvale@quenvale.org";

  // Null when the session bus cannot be reached, or when neither the
  // extension nor GNOME Shell answers on it. On GNOME Shell without the
  // extension it waits for it, and says once how to enable it.
  static std::unique_ptr<GnomeWindows> open(WaylandDesktop& desktop);
  ~GnomeWindows() override;

  const char* name() const override { return "gnome-shell extension"; }
  std::vector<ForeignProgram> programs() const override;
  std::optional<ForeignProgram> program(WindowId id) const override;
  WindowId window_at(int32_t x, int32_t y) const override;
  std::vector<WindowId> stacking(const std::vector<WindowId>& ours) const override;
  WindowId active() const override;
  bool activate(WindowId id) override;
  bool restack(WindowId id, StackPlace place, WindowId sibling) override;
  bool move(WindowId id, const Rect& frame) override;
  bool set_visible(WindowId id, bool visible) override;
  bool set_state(WindowId id, WindowState state) override;
  std::optional<Rect> active_fullscreen_area() const override;
  bool watch_pointer(bool on) override;
  std::optional<PointerState> pointer() override;

 private:
  struct Window {
    ForeignProgram program;  // its frame in PM's coordinates
    Rect shell_frame;        // the shell's (top-left origin)
    uint32_t type = 0;       // Meta.WindowType
    bool skip_taskbar = false;
    bool fullscreen = false;
    bool focused = false;
    bool ours = false;  // one of this process's own surfaces
    // A placed window a user switches to, of another program.
    bool listed() const;
  };

  GnomeWindows(WaylandDesktop& desktop, sd_bus* bus);
  bool subscribe();
  void readable();
  void drain();
  void owner_changed(const std::string& owner);
  void forget_all();
  void load();
  bool call(const char* method, const char* signature, uint64_t window, ...);
  uint64_t shell_id(WindowId id) const;
  const Window* find(WindowId id) const;
  void post_activation();
  void say_how_to_enable() const;
  bool from_owner(sd_bus_message* m) const;

  static int on_owner_changed(sd_bus_message* m, void* self, sd_bus_error*);
  static int on_signal(sd_bus_message* m, void* self, sd_bus_error*);
  void window_added(sd_bus_message* m);
  void window_changed(sd_bus_message* m);
  void window_removed(sd_bus_message* m);
  void stacking_changed(sd_bus_message* m);
  void monitors_changed(sd_bus_message* m);
  void pointer_moved(sd_bus_message* m);
  // Reads an a{sv} of window properties into `w`; false on a bad message.
  // Sets *retitled when the title was among them.
  bool read_properties(sd_bus_message* m, Window& w, bool* retitled = nullptr);
  bool read_property(sd_bus_message* m, const char* key, const char* type, Window& w);
  bool read_monitors(sd_bus_message* m);
  Rect to_pm(int32_t x, int32_t y, int32_t cx, int32_t cy) const { return {x, m_height - y - cy, cx, cy}; }

  WaylandDesktop& m_desktop;
  sd_bus* m_bus;
  std::string m_owner;                 // the extension's unique name, empty while it is away
  std::map<uint64_t, Window> m_windows;  // by the shell's id
  std::vector<uint64_t> m_order;         // the shell's ids, bottom to top
  int32_t m_height = 0;                  // of the shell's desktop
  bool m_watching = false;
  mutable bool m_said_how_to_enable = false;
  PointerState m_pointer;
};

}  // namespace os2::desktop::wayland
