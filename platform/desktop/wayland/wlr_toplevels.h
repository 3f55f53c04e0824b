// Other programs' windows on wlroots compositors (sway and others), from
// zwlr_foreign_toplevel_manager_v1: one handle per toplevel of every
// client, with its title, app id and states, kept current from the
// handle's events (each batch ends with `done`), so a query copies what
// is kept. Each handle has one WindowId for its life.
//
// The protocol tells no place, owner or stacking. Where $SWAYSOCK names
// sway's IPC socket (sway_ipc.h), each handle is paired with sway's view
// of the same window (equal title and app id; among equals, the oldest
// handle with the oldest view, as both are numbered as they come, and a
// pair holds while the view lives), which gives the frame, the process id
// and the scratchpad state, and the actions the protocol lacks: moving,
// and the scratchpad as the stand-in for minimizing. Without it those
// actions are refused, frames are empty and pids 0.
//
// Our own toplevels are in the compositor's list too and are left out of
// it here (the layer lists them as ours): a handle is ours when sway's
// view of it has our process id; without the IPC, when its app id is
// ours and one of our shown toplevels has its title.
//
// Changes reach the layer as ProgramChanged (added, removed, retitled,
// changed) and ActivationChanged (another program's window, or none,
// became active). sway has no restacking: restack is refused.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/wayland/sway_ipc.h"
#include "desktop/wayland/window_provider.h"

struct zwlr_foreign_toplevel_manager_v1;
struct zwlr_foreign_toplevel_handle_v1;

namespace os2::desktop::wayland {

class WlrToplevels final : public WindowProvider {
 public:
  // Null when the compositor offers no foreign toplevel manager.
  static std::unique_ptr<WlrToplevels> create(WaylandDesktop& desktop);
  ~WlrToplevels() override;
  WlrToplevels(const WlrToplevels&) = delete;
  WlrToplevels& operator=(const WlrToplevels&) = delete;

  const char* name() const override { return "wlr-foreign-toplevel"; }
  std::vector<ForeignProgram> programs() const override;
  std::optional<ForeignProgram> program(WindowId id) const override;
  WindowId window_at(int32_t x, int32_t y) const override;
  WindowId active() const override { return m_active; }
  std::optional<Rect> active_fullscreen_area() const override;

  bool activate(WindowId id) override;
  bool restack(WindowId, StackPlace, WindowId) override { return false; }
  bool move(WindowId id, const Rect& frame) override;
  bool set_visible(WindowId id, bool visible) override;
  bool set_state(WindowId id, WindowState state) override;

  // Sway's IPC is read (tests).
  bool has_ipc() const { return m_ipc != nullptr; }

  struct Toplevel;  // one handle, with what its events said

 private:
  WlrToplevels(WaylandDesktop& desktop, zwlr_foreign_toplevel_manager_v1* manager);
  void open_ipc();
  void ipc_readable();
  void drop_ipc(const char* why);

  static void on_toplevel(void* data, zwlr_foreign_toplevel_manager_v1*, zwlr_foreign_toplevel_handle_v1* handle);
  static void on_finished(void* data, zwlr_foreign_toplevel_manager_v1*);
  void done(Toplevel& t);
  void closed(Toplevel& t);

  void pair_with_views();
  const SwayWindow* view_of(const Toplevel& t) const;
  bool is_ours(const Toplevel& t) const;
  ForeignProgram describe(const Toplevel& t) const;
  void report(Toplevel& t);
  void report_activation();
  Toplevel* find(WindowId id) const;
  int32_t screen_height() const;
  bool sway_command(const Toplevel& t, const std::string& command);

  WaylandDesktop& m_desktop;
  zwlr_foreign_toplevel_manager_v1* m_manager;
  std::vector<std::unique_ptr<Toplevel>> m_toplevels;  // as they came
  std::unique_ptr<SwayIpc> m_ipc;
  WindowId m_active = 0;
};

}  // namespace os2::desktop::wayland
