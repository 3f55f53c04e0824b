// Other programs' top-level windows on an X server, as the Desktop lists
// them: every client of the window manager's _NET_CLIENT_LIST that is not
// one of our surfaces, with its title, process id, state and frame, and
// the stacking order of all clients. The list is read once at start and
// then kept current from PropertyNotify and ConfigureNotify events, so a
// query copies what is kept and makes no round trip to the server. Each
// window keeps one id for its whole life.
//
// Without a window manager (no _NET_SUPPORTING_WM_CHECK) the list is the
// root's mapped children that carry WM_NAME, in the root's stacking order,
// kept current from the root's substructure events.
//
// Whatever another client writes into the root's lists costs in
// proportion to what changed: at most kMaxListed windows of a list are
// read (one line on stderr says a list was cut), a listed id is checked
// once and, naming no window, passed over while it stays listed, and the
// lists are read once per batch of X events however many changes the
// batch announced (settle()).
//
// Changes reach the layer as ProgramChanged (added, removed, retitled,
// changed), StackChanged (each window whose place in the stack moved, or
// that newly entered it) and ActivationChanged (another program's window,
// or none, became active; our own surfaces' activation is the surface
// code's business).
//
// Its Xlib calls are made on the caller's thread: the backend calls
// handle() and the actions with the connection held (Connection::lock()).
// Queries make no Xlib calls and may come from any thread.
#pragma once

#include <X11/Xlib.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

#include "desktop/desktop.h"

namespace os2::desktop::x11 {

class ForeignWindows {
 public:
  // What the list needs from the rest of the backend. Called without the
  // list's lock held.
  struct Host {
    std::function<WindowId(Window)> surface_of;    // our surface's id for an X window, 0 when not ours
    std::function<Window(WindowId)> window_of;     // the X window of one of our surfaces, None when unknown
    std::function<void(Event)> push;               // hands an event to the layer
    std::function<int32_t()> screen_height;        // to turn X's y (down) into PM's (up)
    std::function<Time()> input_time;              // the server time of the latest input event
  };

  // The most windows read from one of the window manager's lists.
  static constexpr long kMaxListed = 1024;

  ForeignWindows(Display* display, Host host);
  ~ForeignWindows();
  ForeignWindows(const ForeignWindows&) = delete;
  ForeignWindows& operator=(const ForeignWindows&) = delete;

  // Selects the events it needs on the root and reads the lists. Windows
  // found here are not reported as added.
  void start();
  // Every X event of the connection passes here; the list takes what is
  // about the windows it keeps and leaves the rest.
  void handle(const XEvent& event);
  // Reads the root's lists that changed in the events handled since the
  // last call: the backend calls it when it has taken every queued event.
  // True when it asked the server (which may have queued more events).
  bool settle();

  // ---- Queries (no round trips) ----
  bool has_window_manager() const;
  // A window manager runs and lists `atom` in _NET_SUPPORTED.
  bool supported(Atom atom) const;
  std::vector<ForeignProgram> programs() const;
  std::optional<ForeignProgram> program(WindowId id) const;
  bool contains(WindowId id) const;
  WindowId window_at(int32_t x, int32_t y) const;
  // Ours and foreign, bottom to top, as the window manager stacks them.
  std::vector<WindowId> stacking() const;
  // The active window as the window manager says, 0 for none or unknown.
  WindowId active() const;
  Window x_window(WindowId id) const;
  WindowId id_of(Window window) const;

  // ---- Actions (false when the window is unknown or the request cannot
  // be made; the window manager's own refusal shows only in what follows)
  bool activate(WindowId id);
  bool move(WindowId id, const Rect& frame);
  bool set_visible(WindowId id, bool visible);
  bool set_state(WindowId id, WindowState state);
  // `id` and `sibling` may be foreign windows or our surfaces.
  bool restack(WindowId id, StackPlace place, WindowId sibling);

 private:
  struct Client {
    Window window = None;
    ForeignProgram program;
    int32_t extents[4] = {0, 0, 0, 0};  // frame left, right, top, bottom
    bool hidden_by_us = false;
  };
  struct Atoms;

  void detect_window_manager();
  void refresh_all(bool report);
  void refresh_clients(bool report);
  void refresh_stacking(bool report);
  void refresh_active(bool report);
  void refresh_client(Window window);
  void forget(Window window);
  void drop_from_stack_locked(const std::set<Window>& windows);
  std::vector<Window> read_list(Atom list);
  std::vector<Window> list_from_root();  // no window manager
  Client read_client(Window window, WindowId id) const;
  Window resolve(WindowId id) const;
  void send_to_root(Window window, Atom type, long l0, long l1, long l2, long l3, long l4);
  void emit(std::vector<Event> events);

  Display* m_display;
  Window m_root;
  Host m_host;
  std::unique_ptr<Atoms> m_atoms;

  mutable std::mutex m_mutex;
  bool m_has_wm = false;
  std::vector<Atom> m_supported;
  std::map<Window, Client> m_clients;
  std::map<WindowId, Window> m_by_id;
  std::vector<Window> m_order;           // foreign clients, listing order
  std::vector<Window> m_stack_windows;   // all clients, bottom to top
  std::vector<WindowId> m_stack;         // the same as ids
  std::set<Window> m_watched;            // windows whose events we selected
  std::set<Window> m_absent;             // listed ids that named no window when checked
  bool m_clients_due = false;            // the client list changed since it was read
  bool m_stacking_due = false;           // so did the stacking list
  bool m_cut_told = false;               // stderr heard that a list was cut
  WindowId m_active = 0;
  WindowId m_next_id = WindowId{1} << 32;  // apart from our surfaces' ids
};

}  // namespace os2::desktop::x11
