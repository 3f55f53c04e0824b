// See foreign_windows.h.
#include "desktop/x11/foreign_windows.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <unordered_map>
#include <utility>

#include "desktop/stack_moves.h"
#include "desktop/x11/x_properties.h"

namespace os2::desktop::x11 {

// The atoms used here, fetched in a single request. The two arrays must keep the same order, since
// the atom for names[i] is stored through fields[i]. Passing False creates names the server does
// not know yet, so each field holds a usable atom even when no window manager has run.
struct ForeignWindows::Atoms {
  explicit Atoms(Display* d) {
    const char* names[] = {"_NET_CLIENT_LIST",     "_NET_CLIENT_LIST_STACKING", "_NET_ACTIVE_WINDOW",
                           "_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED",        "_NET_WM_NAME",
                           "UTF8_STRING",          "_NET_WM_PID",               "_NET_WM_STATE",
                           "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ",
                           "_NET_FRAME_EXTENTS",   "WM_STATE",                  "_NET_MOVERESIZE_WINDOW",
                           "_NET_RESTACK_WINDOW"};
    Atom* fields[] = {&client_list,  &client_list_stacking, &active_window, &supporting_wm_check,
                      &supported,    &net_wm_name,          &utf8_string,   &net_wm_pid,
                      &net_wm_state, &state_hidden,         &state_max_vert, &state_max_horz,
                      &frame_extents, &wm_state,            &moveresize_window, &restack_window};
    constexpr int n = sizeof(names) / sizeof(names[0]);
    Atom atoms[n];
    XInternAtoms(d, const_cast<char**>(names), n, False, atoms);
    for (int i = 0; i < n; ++i) *fields[i] = atoms[i];
  }
  Atom client_list, client_list_stacking, active_window, supporting_wm_check, supported, net_wm_name, utf8_string,
      net_wm_pid, net_wm_state, state_hidden, state_max_vert, state_max_horz, frame_extents, wm_state,
      moveresize_window, restack_window;
};

namespace {

// Property changes bring new titles and states; structure events bring moves, resizes and
// destruction.
constexpr long kClientEvents = PropertyChangeMask | StructureNotifyMask;
constexpr long kSourceUser = 2;  // EWMH source indication: a user's action
constexpr long kNorthWestGravity = 1;
constexpr int kIconicState = 3;

// A property that could not be read counts as an empty list.
std::vector<Window> as_windows(const std::optional<std::vector<unsigned long>>& values) {
  std::vector<Window> out;
  if (values)
    for (unsigned long v : *values) out.push_back(static_cast<Window>(v));
  return out;
}

// The title is left out because refresh_client reports it separately, as kRetitled.
bool same_program(const ForeignProgram& a, const ForeignProgram& b) {
  return a.pid == b.pid && a.frame == b.frame && a.visible == b.visible && a.state == b.state;
}

}  // namespace

ForeignWindows::ForeignWindows(Display* display, Host host)
    : m_display(display), m_root(DefaultRootWindow(display)), m_host(std::move(host)),
      m_atoms(std::make_unique<Atoms>(display)) {}

// Defined here because destroying the unique_ptr needs the complete Atoms type.
ForeignWindows::~ForeignWindows() = default;

// Asks for the root's property events before reading, so a change made in between still arrives as
// an event. Windows found at the start are recorded without being reported.
void ForeignWindows::start() {
  add_event_mask(m_display, m_root, PropertyChangeMask);
  refresh_all(false);
}

// ---- Keeping the list ----------------------------------------------------------------

void ForeignWindows::detect_window_manager() {
  // A running window manager names a check window on the root, and that window carries the same
  // property naming itself. Testing both keeps a property left behind by a window manager that has
  // exited from counting as a live one.
  auto check = read_cardinal(m_display, m_root, m_atoms->supporting_wm_check, XA_WINDOW);
  bool has_wm = false;
  if (check && *check) {
    auto self = read_cardinal(m_display, static_cast<Window>(*check), m_atoms->supporting_wm_check, XA_WINDOW);
    has_wm = self && *self == *check;
  }
  std::vector<Atom> supported;
  if (has_wm)
    for (unsigned long a : read_cardinals(m_display, m_root, m_atoms->supported, XA_ATOM).value_or(
             std::vector<unsigned long>{}))
      supported.push_back(static_cast<Atom>(a));
  // Without a window manager the root's children are the top-level windows.
  if (!has_wm) add_event_mask(m_display, m_root, SubstructureNotifyMask);
  // The X requests are finished by now, so the lock is held only to store the results.
  std::lock_guard lock(m_mutex);
  m_has_wm = has_wm;
  m_supported = std::move(supported);
}

// The order matters: the window manager check decides where the other steps read from, and
// stacking drops windows that have no id yet, so the clients must be known first.
void ForeignWindows::refresh_all(bool report) {
  detect_window_manager();
  refresh_clients(report);
  refresh_stacking(report);
  refresh_active(report);
}

// One of the window manager's lists, cut at kMaxListed windows.
std::vector<Window> ForeignWindows::read_list(Atom list) {
  bool cut = false;
  auto windows = as_windows(read_cardinals(m_display, m_root, list, XA_WINDOW, kMaxListed, &cut));
  if (cut && !m_cut_told)
    std::fprintf(stderr, "The window manager's list of windows holds more than %ld; only the first %ld are kept.\n",
                 kMaxListed, kMaxListed);
  m_cut_told = cut;
  return windows;
}

// The top-level windows when no window manager lists them. XQueryTree gives children bottom to
// top, which lets refresh_stacking use the same list as the stack. A failed query gives an empty
// list.
std::vector<Window> ForeignWindows::list_from_root() {
  Window root_return = None, parent = None, *children = nullptr;
  unsigned int count = 0;
  std::vector<Window> out;
  if (!XQueryTree(m_display, m_root, &root_return, &parent, &children, &count)) return out;
  for (unsigned int i = 0; i < count; ++i) {
    Window w = children[i];
    XWindowAttributes a{};
    // A window can vanish between the two requests, in which case its attributes cannot be read.
    // Override-redirect windows such as menus and tooltips are not programs, and input-only
    // windows show nothing.
    if (!XGetWindowAttributes(m_display, w, &a) || a.override_redirect || a.c_class == InputOnly) continue;
    // A window may get its title after it was mapped: watch them all.
    if (!m_watched.count(w)) {
      add_event_mask(m_display, w, PropertyChangeMask);
      m_watched.insert(w);
    }
    if (a.map_state != IsViewable) continue;
    XTextProperty name{};
    bool titled = XGetWMName(m_display, w, &name) && name.value;
    if (name.value) XFree(name.value);
    // Untitled windows are not taken for programs, but our own surfaces stay in the list because
    // the stacking order needs them.
    if (titled || m_host.surface_of(w)) out.push_back(w);
  }
  if (children) XFree(children);
  return out;
}

void ForeignWindows::refresh_clients(bool report) {
  bool has_wm = has_window_manager();
  std::vector<Window> listed = has_wm ? read_list(m_atoms->client_list) : list_from_root();
  std::set<Window> now;  // listed and not ours, each once
  std::vector<Window> foreign;
  for (Window w : listed)
    if (!m_host.surface_of(w) && now.insert(w).second) foreign.push_back(w);

  std::vector<Window> added;
  {
    std::lock_guard lock(m_mutex);
    for (Window w : foreign)
      if (!m_clients.count(w) && !m_absent.count(w)) added.push_back(w);
  }
  // One check per newly listed id: an id naming no window is passed over
  // while it stays listed.
  std::erase_if(m_absent, [&](Window w) { return !now.count(w); });
  std::map<Window, Client> fresh;
  for (Window w : added) {
    if (!m_watched.count(w)) {
      if (!add_event_mask(m_display, w, kClientEvents)) {
        m_absent.insert(w);
        continue;
      }
      m_watched.insert(w);
    }
    fresh.emplace(w, read_client(w, 0));
  }

  std::vector<Event> events;
  {
    std::lock_guard lock(m_mutex);
    std::set<Window> gone;
    for (auto it = m_clients.begin(); it != m_clients.end();) {
      // A window we hid left the window manager's list but lives on.
      if (now.count(it->first) || it->second.hidden_by_us) {
        ++it;
        continue;
      }
      events.emplace_back(std::in_place_type<ProgramChanged>,
                          ProgramChanged{ProgramChanged::Kind::kRemoved, it->second.program.id});
      m_by_id.erase(it->second.program.id);
      gone.insert(it->first);
      m_watched.erase(it->first);
      it = m_clients.erase(it);
    }
    drop_from_stack_locked(gone);
    for (auto& [w, client] : fresh) {
      client.program.id = m_next_id++;
      m_by_id[client.program.id] = w;
      events.emplace_back(std::in_place_type<ProgramChanged>,
                          ProgramChanged{ProgramChanged::Kind::kAdded, client.program.id});
      m_clients.emplace(w, std::move(client));
    }
    std::vector<Window> order;
    for (Window w : m_order)
      if (m_clients.count(w) && !now.count(w)) order.push_back(w);  // hidden by us, kept in place
    for (Window w : foreign)
      if (m_clients.count(w)) order.push_back(w);
    m_order = std::move(order);
  }
  if (report) emit(std::move(events));
  if (!has_wm) refresh_stacking(report);  // the root's children are the stack
}

void ForeignWindows::refresh_stacking(bool report) {
  bool has_wm = has_window_manager();
  std::vector<Window> windows = has_wm ? read_list(m_atoms->client_list_stacking) : list_from_root();
  std::vector<WindowId> ids;
  std::vector<Window> kept;
  std::unordered_map<Window, WindowId> id_of_kept;
  for (Window w : windows) {
    WindowId id = m_host.surface_of(w);
    if (!id) id = id_of(w);
    if (!id || !id_of_kept.emplace(w, id).second) continue;
    ids.push_back(id);
    kept.push_back(w);
  }
  std::vector<Event> events;
  {
    std::lock_guard lock(m_mutex);
    for (Window w : moved_windows(m_stack_windows, kept))
      events.emplace_back(std::in_place_type<StackChanged>, StackChanged{id_of_kept.at(w)});
    m_stack_windows = std::move(kept);
    m_stack = std::move(ids);
  }
  if (report) emit(std::move(events));
}

void ForeignWindows::refresh_active(bool report) {
  if (!has_window_manager()) return;  // focus alone says nothing about activation then
  auto active = read_cardinal(m_display, m_root, m_atoms->active_window, XA_WINDOW);
  Window w = active ? static_cast<Window>(*active) : None;
  WindowId surface = w ? m_host.surface_of(w) : 0;
  WindowId id = surface ? surface : id_of(w);
  bool changed = false;
  {
    std::lock_guard lock(m_mutex);
    changed = id != m_active;
    m_active = id;
  }
  // Activation of one of our surfaces is stored but not reported from here. Id 0 is reported when
  // no known window is active.
  if (report && changed && !surface) emit({ActivationChanged{id}});
}

// Reads one known client again and reports what differs. A new title and a new frame in one go
// give two events, kRetitled and kChanged.
void ForeignWindows::refresh_client(Window window) {
  WindowId id = id_of(window);
  if (!id) return;
  Client fresh = read_client(window, id);
  std::vector<Event> events;
  {
    std::lock_guard lock(m_mutex);
    // Looked up again because the lock was not held while the window was read.
    auto it = m_clients.find(window);
    if (it == m_clients.end()) return;
    Client& old = it->second;
    // read_client does not work out these two: set_visible decides them, so they carry over from
    // the old entry.
    fresh.hidden_by_us = old.hidden_by_us;
    fresh.program.visible = old.program.visible;
    if (fresh.program.title != old.program.title)
      events.emplace_back(std::in_place_type<ProgramChanged>,
                          ProgramChanged{ProgramChanged::Kind::kRetitled, id});
    if (!same_program(fresh.program, old.program))
      events.emplace_back(std::in_place_type<ProgramChanged>,
                          ProgramChanged{ProgramChanged::Kind::kChanged, id});
    old = std::move(fresh);
  }
  emit(std::move(events));
}

ForeignWindows::Client ForeignWindows::read_client(Window window, WindowId id) const {
  Client c;
  c.window = window;
  c.program.id = id;
  c.program.title = read_title(m_display, window, m_atoms->net_wm_name, m_atoms->utf8_string);
  // A window without the property gets pid 0.
  c.program.pid = static_cast<uint32_t>(read_cardinal(m_display, window, m_atoms->net_wm_pid, XA_CARDINAL).value_or(0));
  auto states = read_cardinals(m_display, window, m_atoms->net_wm_state, XA_ATOM).value_or(std::vector<unsigned long>{});
  auto has = [&](Atom a) { return std::find(states.begin(), states.end(), a) != states.end(); };
  auto wm_state = read_cardinal(m_display, window, m_atoms->wm_state, m_atoms->wm_state);
  // Minimized wins over maximized when both are set, and a window maximized in one direction only
  // does not count as maximized.
  if (has(m_atoms->state_hidden) || (wm_state && *wm_state == kIconicState))
    c.program.state = WindowState::kMinimized;
  else if (has(m_atoms->state_max_vert) && has(m_atoms->state_max_horz))
    c.program.state = WindowState::kMaximized;
  // The property lists the frame's widths in the order left, right, top, bottom; extents keeps
  // that order.
  if (auto e = read_cardinals(m_display, window, m_atoms->frame_extents, XA_CARDINAL); e && e->size() >= 4)
    for (int i = 0; i < 4; ++i) c.extents[i] = static_cast<int32_t>((*e)[static_cast<size_t>(i)]);
  Window root = None, child = None;
  int x = 0, y = 0;
  unsigned int width = 0, height = 0, border = 0, depth = 0;
  // XGetGeometry gives a position relative to the parent, which may be a window manager's frame,
  // so the client's origin is translated to the root.
  if (XGetGeometry(m_display, window, &root, &x, &y, &width, &height, &border, &depth) &&
      XTranslateCoordinates(m_display, window, m_root, 0, 0, &x, &y, &child)) {
    // Grows the client area by the frame and turns X's downward y into the desktop's upward one.
    // On a screen 768 high, a 640x480 client at (100, 150) with extents 4, 4, 24, 4 has its frame
    // at (96, 126), sized 648x508, and y becomes 768 - (126 + 508) = 134.
    int32_t fx = x - c.extents[0], fy = y - c.extents[2];
    int32_t fw = static_cast<int32_t>(width) + c.extents[0] + c.extents[1];
    int32_t fh = static_cast<int32_t>(height) + c.extents[2] + c.extents[3];
    c.program.frame = Rect{fx, m_host.screen_height() - (fy + fh), fw, fh};
  }
  return c;
}

void ForeignWindows::handle(const XEvent& event) {
  switch (event.type) {
    case PropertyNotify: {
      const XPropertyEvent& e = event.xproperty;
      if (e.window == m_root) {
        if (e.atom == m_atoms->supporting_wm_check || e.atom == m_atoms->supported) {
          refresh_all(true);
        } else if (e.atom == m_atoms->client_list) {
          m_clients_due = true;
        } else if (e.atom == m_atoms->client_list_stacking) {
          m_stacking_due = true;
        } else if (e.atom == m_atoms->active_window) {
          refresh_active(true);
        }
      } else if (id_of(e.window)) {
        if (e.atom == m_atoms->net_wm_name || e.atom == XA_WM_NAME || e.atom == m_atoms->net_wm_pid ||
            e.atom == m_atoms->net_wm_state || e.atom == m_atoms->wm_state || e.atom == m_atoms->frame_extents)
          refresh_client(e.window);
      } else if (!has_window_manager() && e.atom == XA_WM_NAME && m_watched.count(e.window)) {
        refresh_clients(true);  // a child of the root got its title
      }
      break;
    }
    case ConfigureNotify:
      if (id_of(event.xconfigure.window)) refresh_client(event.xconfigure.window);
      if (event.xconfigure.event == m_root && !has_window_manager()) refresh_clients(true);  // restacked
      break;
    case DestroyNotify:
    case MapNotify:
    case UnmapNotify:
    case ReparentNotify:
    case CirculateNotify:
      if (!has_window_manager()) {
        refresh_clients(true);
      } else if (event.type == DestroyNotify) {
        forget(event.xdestroywindow.window);  // gone, whatever the window manager's lists still say
      }
      break;
    default:
      break;
  }
}

bool ForeignWindows::settle() {
  if (!m_clients_due && !m_stacking_due) return false;
  // The client list first: the stack names only windows it knows.
  if (std::exchange(m_clients_due, false)) refresh_clients(true);
  if (std::exchange(m_stacking_due, false)) refresh_stacking(true);
  return true;
}

// One pass over the stack however many windows went.
void ForeignWindows::drop_from_stack_locked(const std::set<Window>& windows) {
  if (windows.empty()) return;
  std::vector<Window> stack_windows;
  std::vector<WindowId> stack;
  for (size_t i = 0; i < m_stack_windows.size(); ++i) {
    if (windows.count(m_stack_windows[i])) continue;
    stack_windows.push_back(m_stack_windows[i]);
    stack.push_back(m_stack[i]);
  }
  m_stack_windows = std::move(stack_windows);
  m_stack = std::move(stack);
}

void ForeignWindows::forget(Window window) {
  std::vector<Event> events;
  {
    std::lock_guard lock(m_mutex);
    auto it = m_clients.find(window);
    if (it == m_clients.end()) return;
    events.emplace_back(std::in_place_type<ProgramChanged>,
                        ProgramChanged{ProgramChanged::Kind::kRemoved, it->second.program.id});
    m_by_id.erase(it->second.program.id);
    drop_from_stack_locked({window});
    std::erase(m_order, window);
    m_clients.erase(it);
  }
  m_watched.erase(window);
  emit(std::move(events));
}

void ForeignWindows::emit(std::vector<Event> events) {
  for (auto& e : events) m_host.push(std::move(e));
}

// ---- Queries -------------------------------------------------------------------------

bool ForeignWindows::has_window_manager() const {
  std::lock_guard lock(m_mutex);
  return m_has_wm;
}

std::vector<ForeignProgram> ForeignWindows::programs() const {
  std::lock_guard lock(m_mutex);
  std::vector<ForeignProgram> out;
  for (Window w : m_order) out.push_back(m_clients.at(w).program);
  return out;
}

std::optional<ForeignProgram> ForeignWindows::program(WindowId id) const {
  std::lock_guard lock(m_mutex);
  auto it = m_by_id.find(id);
  if (it == m_by_id.end()) return std::nullopt;
  // m_by_id and m_clients change together under the lock, so an id found in one has its window in
  // the other.
  return m_clients.at(it->second).program;
}

bool ForeignWindows::contains(WindowId id) const {
  std::lock_guard lock(m_mutex);
  return m_by_id.count(id) != 0;
}

// Goes from the top of the stack down and returns 0 if nothing matches. Our surfaces are in that
// stack too but have no entry in m_clients, so they are passed over.
WindowId ForeignWindows::window_at(int32_t x, int32_t y) const {
  std::lock_guard lock(m_mutex);
  for (auto it = m_stack_windows.rbegin(); it != m_stack_windows.rend(); ++it) {
    auto c = m_clients.find(*it);
    if (c == m_clients.end()) continue;
    const ForeignProgram& p = c->second.program;
    if (p.visible && p.state != WindowState::kMinimized && p.frame.contains(x, y)) return p.id;
  }
  return 0;
}

std::vector<WindowId> ForeignWindows::stacking() const {
  std::lock_guard lock(m_mutex);
  return m_stack;
}

WindowId ForeignWindows::active() const {
  std::lock_guard lock(m_mutex);
  return m_active;
}

// None for an unknown id, which makes the actions below return false.
Window ForeignWindows::x_window(WindowId id) const {
  std::lock_guard lock(m_mutex);
  auto it = m_by_id.find(id);
  return it == m_by_id.end() ? None : it->second;
}

WindowId ForeignWindows::id_of(Window window) const {
  std::lock_guard lock(m_mutex);
  auto it = m_clients.find(window);
  return it == m_clients.end() ? 0 : it->second.program.id;
}

// ---- Actions -------------------------------------------------------------------------

bool ForeignWindows::supported(Atom atom) const {
  std::lock_guard lock(m_mutex);
  // False without a window manager, which sends callers to their direct X calls.
  return m_has_wm && std::find(m_supported.begin(), m_supported.end(), atom) != m_supported.end();
}

// Takes foreign programs and our own surfaces alike, so restack can order one against the other.
Window ForeignWindows::resolve(WindowId id) const {
  if (Window w = x_window(id)) return w;
  return id ? m_host.window_of(id) : None;
}

// Sends a request to the window manager by way of the root, with the event mask such requests need
// to reach it. Nothing comes back: callers return true once the request is sent, and its effect
// shows up later as property or configure events.
void ForeignWindows::send_to_root(Window window, Atom type, long l0, long l1, long l2, long l3, long l4) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = type;
  e.xclient.format = 32;
  long values[5] = {l0, l1, l2, l3, l4};
  for (int i = 0; i < 5; ++i) e.xclient.data.l[i] = values[i];
  XSendEvent(m_display, m_root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  XFlush(m_display);
}

bool ForeignWindows::activate(WindowId id) {
  Window w = x_window(id);
  if (!w) return false;
  bool minimized = program(id).value_or(ForeignProgram{}).state == WindowState::kMinimized;
  Time time = m_host.input_time ? m_host.input_time() : CurrentTime;
  if (supported(m_atoms->active_window)) {
    // The request also names the window active until now if it is one of ours. If a foreign
    // program is active, or nothing is, None goes out instead.
    WindowId active = this->active();
    Window ours = active && !contains(active) ? m_host.window_of(active) : None;
    send_to_root(w, m_atoms->active_window, kSourceUser, static_cast<long>(time), static_cast<long>(ours), 0, 0);
    return true;
  }
  // No window manager to ask: map, raise and focus it ourselves.
  if (minimized || !has_window_manager()) XMapRaised(m_display, w);
  // X raises an error when focus is set to a window that is not viewable, so that is checked
  // first.
  XWindowAttributes a{};
  if (XGetWindowAttributes(m_display, w, &a) && a.map_state == IsViewable)
    XSetInputFocus(m_display, w, RevertToPointerRoot, time);
  XFlush(m_display);
  return true;
}

bool ForeignWindows::move(WindowId id, const Rect& frame) {
  int32_t extents[4];
  Window w = None;
  {
    std::lock_guard lock(m_mutex);
    auto it = m_by_id.find(id);
    if (it == m_by_id.end()) return false;
    w = it->second;
    // Copied under the lock, because the client entry may be replaced once it is released.
    std::copy(std::begin(m_clients.at(w).extents), std::end(m_clients.at(w).extents), extents);
  }
  // The client's own rectangle inside the frame, in X's coordinates.
  int32_t x = frame.x + extents[0];
  // The reverse of read_client: on a screen 768 high, frame (96, 134) sized 648x508 with extents
  // 4, 4, 24, 4 gives back the client at (100, 150), sized 640x480.
  int32_t y = m_host.screen_height() - (frame.y + frame.cy) + extents[2];
  int32_t cx = frame.cx - extents[0] - extents[1];
  int32_t cy = frame.cy - extents[2] - extents[3];
  // A frame with no room for a client is refused: X does not accept a zero size, and a negative
  // one would turn huge when cast to unsigned.
  if (cx < 1 || cy < 1) return false;
  if (supported(m_atoms->moveresize_window)) {
    // North-west gravity: x and y are where the frame's outer corner goes,
    // so the frame lands where asked whatever the client's own border
    // (static gravity would count from inside a border the client asked
    // for, which the window manager took away: a pixel off).
    long flags = kNorthWestGravity | (0xFL << 8) | (kSourceUser << 12);
    // The four bits from bit 8 up say that x, y, width and height are all given. Taking extents[2]
    // off again turns the client's top into the frame's top, 150 to 126 in the numbers above.
    send_to_root(w, m_atoms->moveresize_window, flags, frame.x, y - extents[2], cx, cy);
  } else {
    XMoveResizeWindow(m_display, w, x, y, static_cast<unsigned>(cx), static_cast<unsigned>(cy));
    XFlush(m_display);
  }
  return true;
}

bool ForeignWindows::set_visible(WindowId id, bool visible) {
  Window w = x_window(id);
  if (!w) return false;
  {
    // Marked before the window is withdrawn: the window manager then takes it off its list, and
    // refresh_clients keeps the entry only because hidden_by_us is set.
    std::lock_guard lock(m_mutex);
    Client& c = m_clients.at(w);
    c.hidden_by_us = !visible;
    c.program.visible = visible;
  }
  if (visible)
    XMapWindow(m_display, w);
  else
    XWithdrawWindow(m_display, w, DefaultScreen(m_display));
  XFlush(m_display);
  // Reported here because refresh_client carries the visible flag over and so would not notice
  // this change.
  emit({ProgramChanged{ProgramChanged::Kind::kChanged, id}});
  return true;
}

// Asks for the new state but leaves the stored one alone; that follows when the property change
// comes back through handle().
bool ForeignWindows::set_state(WindowId id, WindowState state) {
  Window w = x_window(id);
  if (!w) return false;
  WindowState now = program(id).value_or(ForeignProgram{}).state;
  bool wm = has_window_manager();
  // Sends 1 to add or 0 to remove, for both directions in one message, so the window does not pass
  // through a half-maximized state. Fails if the window manager does not support state requests.
  auto maximize = [&](long how) {
    if (!supported(m_atoms->net_wm_state)) return false;
    send_to_root(w, m_atoms->net_wm_state, how, static_cast<long>(m_atoms->state_max_vert),
                 static_cast<long>(m_atoms->state_max_horz), kSourceUser, 0);
    return true;
  };
  switch (state) {
    case WindowState::kMinimized:
      if (wm) {
        if (!XIconifyWindow(m_display, w, DefaultScreen(m_display))) return false;
      } else {
        XUnmapWindow(m_display, w);
      }
      break;
    case WindowState::kMaximized:
      // A minimized window is mapped first, as the maximize request by itself need not bring it
      // back.
      if (now == WindowState::kMinimized) XMapWindow(m_display, w);
      if (!maximize(1)) return false;
      break;
    case WindowState::kNormal:
      if (now == WindowState::kMinimized) XMapWindow(m_display, w);  // ICCCM: mapping de-iconifies
      if (now == WindowState::kMaximized && !maximize(0)) return false;
      break;
  }
  XFlush(m_display);
  return true;
}

bool ForeignWindows::restack(WindowId id, StackPlace place, WindowId sibling) {
  Window w = resolve(id);
  Window s = place == StackPlace::kBehind ? resolve(sibling) : None;
  // Placing a window behind another needs a known sibling other than the window itself.
  if (!w || (place == StackPlace::kBehind && (!s || s == w))) return false;
  // Without a sibling, Above means the top of the stack and Below the bottom; with one, Below
  // means directly under it. So kBottom and kBehind share a detail and differ only in s.
  int detail = place == StackPlace::kTop ? Above : Below;
  if (supported(m_atoms->restack_window)) {
    send_to_root(w, m_atoms->restack_window, kSourceUser, static_cast<long>(s), detail, 0, 0);
    return true;
  }
  if (place == StackPlace::kTop) {
    XRaiseWindow(m_display, w);
  } else if (place == StackPlace::kBottom) {
    XLowerWindow(m_display, w);
  } else {
    // The direct form of kBehind: the sibling and the mode must go in one call, since the mode
    // alone would send the window to the bottom.
    XWindowChanges changes{};
    changes.sibling = s;
    changes.stack_mode = Below;
    XConfigureWindow(m_display, w, CWSibling | CWStackMode, &changes);
  }
  XFlush(m_display);
  return true;
}

}  // namespace os2::desktop::x11
