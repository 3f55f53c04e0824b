// Other programs' windows on a Wayland compositor. The core protocol
// shows a client none of them, so a provider speaks what the compositor
// offers for it (wlroots' foreign toplevel management, with sway's IPC
// where it runs; KDE's plasma window management). The desktop asks the
// one provider make_window_provider() found; without one it knows only
// our own surfaces, and says once why.
//
// Every call is made under the connection's lock, from the layer's
// threads or from the event thread while it dispatches; a provider tells
// the layer of changes by WaylandDesktop::post (ProgramChanged,
// StackChanged, ActivationChanged). Window ids come from
// WaylandDesktop::new_window_id(), so they never clash with our surfaces'.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "desktop/desktop.h"

namespace os2::desktop::wayland {

class WaylandDesktop;

class WindowProvider {
 public:
  virtual ~WindowProvider() = default;
  // What it speaks, for messages: "wlr-foreign-toplevel", ...
  virtual const char* name() const = 0;

  virtual std::vector<ForeignProgram> programs() const = 0;
  virtual std::optional<ForeignProgram> program(WindowId id) const = 0;
  // The topmost foreign window holding the desktop point, 0 for none or
  // when the compositor gives no frames.
  virtual WindowId window_at(int32_t x, int32_t y) const = 0;
  // Every top-level window bottom to top, given ours bottom to top as the
  // layer keeps them. The default, for compositors that tell no order:
  // the foreign windows as listed, then ours.
  virtual std::vector<WindowId> stacking(const std::vector<WindowId>& ours) const;
  // The active foreign window, 0 when none is or one of ours is.
  virtual WindowId active() const = 0;

  // Actions on foreign windows, false when the compositor refused or
  // cannot do them.
  virtual bool activate(WindowId id) = 0;
  virtual bool restack(WindowId id, StackPlace place, WindowId sibling) = 0;
  virtual bool move(WindowId id, const Rect& frame) = 0;
  virtual bool set_visible(WindowId id, bool visible) = 0;
  virtual bool set_state(WindowId id, WindowState state) = 0;
  virtual std::optional<Rect> active_fullscreen_area() const { return std::nullopt; }
  // Something in the process watches the pointer over the whole screen
  // (Desktop::watch_pointer): a provider that can see it posts
  // PointerEvents while this is on, and answers true (the desktop then
  // needs no sensors of its own).
  virtual bool watch_pointer(bool) { return false; }
  // Where the pointer is when it is on none of our surfaces, for a
  // provider that can tell.
  virtual std::optional<PointerState> pointer() { return std::nullopt; }
};

// The provider for what the compositor offers, null for none.
std::unique_ptr<WindowProvider> make_window_provider(WaylandDesktop& desktop);

}  // namespace os2::desktop::wayland
