// Other programs' windows on KWin, from KDE's org_kde_plasma_window_management:
// each window's title, process id, frame and states, and the stacking
// order of all of them, announced by the compositor and kept current from
// its events (a query copies what is kept). KWin offers the interface only
// to a program whose installed menu entry names it
// (X-KDE-Wayland-Interfaces).
//
// Each listed window keeps one WindowId from the desktop for its life. Our
// own toplevels are listed too, with our process id: they are not foreign
// and stay the layer's own, but their places in KWin's stack order ours
// among the others.
//
// What KWin honours: activation (which also restores a minimized window),
// minimize, maximize, keep above and keep below. It has no move request
// other than an interactive one, no hide and no plain raise or lower, so
// restacking maps onto its layers: the top (kTop) is keep above, the
// bottom (kBottom) keep below, and behind a sibling (kBehind) the
// sibling's layer. That gives the float lists their meaning (windows held
// above or below the others) though not a place within the layer.
//
// Changes reach the layer as ProgramChanged, StackChanged and
// ActivationChanged, as on X11. Everything runs under the connection's
// lock (window_provider.h).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "desktop/wayland/window_provider.h"

struct org_kde_plasma_window;
struct org_kde_plasma_window_management;

namespace os2::desktop::wayland {

class PlasmaWindows final : public WindowProvider {
 public:
  // Binds the compositor's window management and reads its list (round
  // trips); null when it offers none, or too old a version.
  static std::unique_ptr<PlasmaWindows> create(WaylandDesktop& desktop);
  ~PlasmaWindows() override;
  PlasmaWindows(const PlasmaWindows&) = delete;
  PlasmaWindows& operator=(const PlasmaWindows&) = delete;

  const char* name() const override { return "plasma-window-management"; }
  std::vector<ForeignProgram> programs() const override;
  std::optional<ForeignProgram> program(WindowId id) const override;
  WindowId window_at(int32_t x, int32_t y) const override;
  std::vector<WindowId> stacking(const std::vector<WindowId>& ours) const override;
  WindowId active() const override;
  bool activate(WindowId id) override;
  bool restack(WindowId id, StackPlace place, WindowId sibling) override;
  bool move(WindowId, const Rect&) override { return false; }
  bool set_visible(WindowId, bool) override { return false; }
  bool set_state(WindowId id, WindowState state) override;
  std::optional<Rect> active_fullscreen_area() const override;

  // One listed window, as the compositor last described it.
  struct Window {
    PlasmaWindows* owner = nullptr;
    org_kde_plasma_window* proxy = nullptr;
    std::string uuid;
    WindowId id = 0;
    uint32_t pid = 0;
    std::string title;
    Rect geometry;       // the compositor's: top-left origin, y down
    uint32_t state = 0;  // org_kde_plasma_window_management's state bits
    bool described = false;  // its initial state has all come
  };

  // ---- From the compositor's events ----
  void listed(const char* uuid);
  void described(Window& w);
  void retitled(Window& w);
  void changed(Window& w, uint32_t old_state);
  void unmapped(Window& w);
  void restacked(const char* uuids);

 private:
  PlasmaWindows(WaylandDesktop& desktop, org_kde_plasma_window_management* manager);
  bool ours(const Window& w) const;
  bool foreign(const Window& w) const { return w.described && !ours(w); }
  const Window* find(WindowId id) const;
  const Window* by_uuid(const std::string& uuid) const;
  ForeignProgram program_of(const Window& w) const;
  bool send_state(WindowId id, uint32_t flags, uint32_t state);
  std::vector<WindowId> stack_ids() const;
  void report_activation();

  WaylandDesktop& m_desktop;
  org_kde_plasma_window_management* m_manager;
  std::vector<std::unique_ptr<Window>> m_windows;  // in the order listed
  std::vector<std::string> m_stack;                // uuids, bottom to top
  WindowId m_active = 0;                           // the active foreign window as last told
  bool m_reporting = false;                        // past the first reading of the list
};

}  // namespace os2::desktop::wayland
