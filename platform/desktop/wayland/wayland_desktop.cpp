// The Wayland Desktop: opening, the event thread, our surfaces as the
// layer sees them (stack, activation), and input handed on by the seat.
#include "desktop/wayland/wayland_desktop.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>

#include "desktop/xdg_launcher.h"

namespace os2::desktop::wayland {

namespace {

// Set once the thread's message loop has gone idle here: its paints then
// wait for that loop rather than waking the event thread.
thread_local bool t_sends_own_paints = false;

}  // namespace

std::unique_ptr<WaylandDesktop> WaylandDesktop::open(const char* display, std::string* error) {
  auto connection = Connection::open(display, error);
  if (!connection) return nullptr;
  std::unique_ptr<WaylandDesktop> desktop(new WaylandDesktop(std::move(connection)));
  desktop->start();
  return desktop;
}

WaylandDesktop::WaylandDesktop(std::unique_ptr<Connection> connection) : m_c(std::move(connection)) {}

void WaylandDesktop::start() {
  {
    auto lock = m_c->lock();
    m_seat = std::make_unique<Seat>(*this);
    m_windows = make_window_provider(*this);
    m_dnd = DataDevice::make(*this, m_seat->seat());
    m_activation = Activation::make(*m_c);
    // The seat's devices and keymap, and the other programs' windows,
    // before anything is shown.
    wl_display_roundtrip(m_c->display());
    wl_display_roundtrip(m_c->display());
  }
  m_thread = std::thread([this] { run_event_thread(); });
}

WaylandDesktop::~WaylandDesktop() {
  m_stop = true;
  m_c->wake_event_thread();
  if (m_thread.joinable()) m_thread.join();
  auto lock = m_c->lock();
  // Pop-ups before their parents.
  while (!m_surfaces.empty()) {
    auto it = std::find_if(m_surfaces.begin(), m_surfaces.end(), [&](const auto& entry) {
      return std::none_of(m_surfaces.begin(), m_surfaces.end(),
                          [&](const auto& other) { return other.second->parent() == entry.first; });
    });
    m_surfaces.erase(it == m_surfaces.end() ? m_surfaces.begin() : it);
  }
  m_windows.reset();
  m_sensors.reset();
  m_dnd.reset();
  m_activation.reset();
  m_seat.reset();
  if (!m_c->lost()) wl_display_flush(m_c->display());
}

// ---- The event thread ------------------------------------------------------------

// Waits for the compositor, a wake-up or a key repeat, with no timeout:
// an idle process sleeps here.
void WaylandDesktop::run_event_thread() {
  wl_display* d = m_c->display();
  while (!m_stop) {
    bool prepared = false;
    {
      auto lock = m_c->lock();
      while (!m_c->lost() && wl_display_prepare_read(d) != 0) wl_display_dispatch_pending(d);
      prepared = !m_c->lost();
      send_painted();
      m_c->flushed();
      if (wl_display_flush(d) < 0 && errno == EAGAIN) m_c->flush();
    }
    if (!prepared) break;
    wake_layer_if_posted();
    short out = m_c->wants_flush() ? POLLOUT : 0;
    std::vector<pollfd> fds = {{wl_display_get_fd(d), static_cast<short>(POLLIN | out), 0},
                               {m_c->wake_fd(), POLLIN, 0},
                               {m_seat->repeat_fd(), POLLIN, 0}};
    {
      auto lock = m_c->lock();
      for (const auto& [fd, readable] : m_watched) fds.push_back({fd, POLLIN, 0});
    }
    int n = poll(fds.data(), fds.size(), -1);
    if (n < 0 && errno != EINTR) {
      wl_display_cancel_read(d);
      break;
    }
    bool readable = n > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR));
    if (!read_and_dispatch(readable)) break;
    if (n <= 0) continue;
    if (fds[1].revents & POLLIN) m_c->drain_wake_fd();
    auto lock = m_c->lock();
    if (fds[2].revents & POLLIN) m_seat->repeat_due();
    for (size_t i = 3; i < fds.size(); i++)
      if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) call_watched(fds[i].fd);
  }
  if (m_stop) return;
  std::string reason;
  {
    auto lock = m_c->lock();
    reason = m_c->reason();
  }
  std::fprintf(stderr, "%s\n", reason.c_str());
  post(DesktopLost{reason});
  wake_layer_if_posted();
}

// False once the connection is lost.
bool WaylandDesktop::read_and_dispatch(bool readable) {
  wl_display* d = m_c->display();
  if (readable) {
    if (wl_display_read_events(d) < 0) return false;
  } else {
    wl_display_cancel_read(d);
  }
  auto lock = m_c->lock();
  if (wl_display_dispatch_pending(d) < 0) return false;
  return !m_c->lost();
}

void WaylandDesktop::watch_fd(int fd, std::function<void()> readable) {
  auto lock = m_c->lock();
  m_watched.emplace_back(fd, std::move(readable));
  m_c->wake_event_thread();
}

void WaylandDesktop::unwatch_fd(int fd) {
  auto lock = m_c->lock();
  std::erase_if(m_watched, [fd](const auto& entry) { return entry.first == fd; });
}

// A callback may unwatch its own descriptor, so it runs from a copy.
void WaylandDesktop::call_watched(int fd) {
  auto it = std::find_if(m_watched.begin(), m_watched.end(), [fd](const auto& entry) { return entry.first == fd; });
  if (it == m_watched.end()) return;
  std::function<void()> readable = it->second;
  readable();
}


// ---- What the backend keeps --------------------------------------------------------

uint64_t WaylandDesktop::now_ms() const { return steady_ms(); }

Size WaylandDesktop::screen_size() const {
  auto lock = m_c->lock();
  return m_c->outputs().screen();
}

// The outputs in desktop coordinates (bottom-left origin).
std::vector<Rect> WaylandDesktop::monitors() const {
  auto lock = m_c->lock();
  Size screen = m_c->outputs().screen();
  std::vector<Rect> out;
  for (const Rect& r : m_c->outputs().places()) out.push_back({r.x, screen.cy - r.y - r.cy, r.cx, r.cy});
  if (out.empty()) out.push_back({0, 0, screen.cx, screen.cy});
  return out;
}

PointerState WaylandDesktop::pointer() const {
  auto lock = m_c->lock();
  if (m_windows && !m_seat->pointer_on_surface())
    if (auto p = m_windows->pointer()) return *p;
  return m_seat->pointer_state();
}

std::vector<WindowId> WaylandDesktop::stacking() const {
  auto lock = m_c->lock();
  return m_windows ? m_windows->stacking(m_stack) : m_stack;
}

WindowId WaylandDesktop::active_window() const {
  auto lock = m_c->lock();
  return m_active || !m_windows ? m_active : m_windows->active();
}

// ---- Other programs' windows, from the provider ------------------------------------

// Said once, at the first question, so a process that never asks (most
// of the layer's programs) says nothing.
WindowProvider* WaylandDesktop::windows() const {
  if (!m_windows && !m_said_no_windows) {
    m_said_no_windows = true;
    std::fprintf(stderr,
                 "the Wayland compositor %s offers no list of other programs' windows: only this program's "
                 "own windows are known\n",
                 m_c->name().c_str());
  }
  return m_windows.get();
}

std::optional<Rect> WaylandDesktop::active_fullscreen_area() const {
  auto lock = m_c->lock();
  return m_windows ? m_windows->active_fullscreen_area() : std::nullopt;
}

std::vector<ForeignProgram> WaylandDesktop::foreign_programs() const {
  auto lock = m_c->lock();
  WindowProvider* w = windows();
  return w ? w->programs() : std::vector<ForeignProgram>{};
}

std::optional<ForeignProgram> WaylandDesktop::foreign_program(WindowId id) const {
  auto lock = m_c->lock();
  WindowProvider* w = windows();
  return w ? w->program(id) : std::nullopt;
}

bool WaylandDesktop::is_foreign(WindowId id) const { return id && !find_locked(id) && foreign_program(id); }

WindowId WaylandDesktop::foreign_window_at(int32_t x, int32_t y) const {
  auto lock = m_c->lock();
  return m_windows ? m_windows->window_at(x, y) : 0;
}

bool WaylandDesktop::move_foreign(WindowId id, const Rect& frame) {
  auto lock = m_c->lock();
  return m_windows && m_windows->move(id, frame) && (m_c->flush(), true);
}

bool WaylandDesktop::set_foreign_visible(WindowId id, bool visible) {
  auto lock = m_c->lock();
  return m_windows && m_windows->set_visible(id, visible) && (m_c->flush(), true);
}

bool WaylandDesktop::set_foreign_state(WindowId id, WindowState state) {
  auto lock = m_c->lock();
  return m_windows && m_windows->set_state(id, state) && (m_c->flush(), true);
}

std::optional<SurfaceInfo> WaylandDesktop::surface_info(WindowId id) const {
  auto lock = m_c->lock();
  WaylandSurface* s = find(id);
  if (!s) return std::nullopt;
  return s->info();
}

bool WaylandDesktop::frames_pending() const {
  auto lock = m_c->lock();
  return std::any_of(m_surfaces.begin(), m_surfaces.end(),
                     [](const auto& entry) { return entry.second->mapped() && entry.second->presenting(); });
}

WaylandSurface* WaylandDesktop::find(WindowId id) const {
  auto it = m_surfaces.find(id);
  return it == m_surfaces.end() ? nullptr : it->second.get();
}

bool WaylandDesktop::shows_toplevel(const std::string& title) const {
  return std::any_of(m_surfaces.begin(), m_surfaces.end(), [&](const auto& entry) {
    const WaylandSurface& s = *entry.second;
    return s.mapped() && !s.info().popup && s.info().title == title;
  });
}

WaylandSurface* WaylandDesktop::surface_of(wl_surface* surface) const {
  if (!surface) return nullptr;
  for (const auto& [id, s] : m_surfaces)
    if (s->surface() == surface) return s.get();
  return nullptr;
}

// ---- Stack and activation -----------------------------------------------------------

// A client cannot raise or focus its windows on Wayland: the layer's own
// order and active window follow what it asks, the compositor keeps its.
// A window of ours that does not have the keyboard asks the compositor for
// the focus with an activation token, as a program opened on a click does.
bool WaylandDesktop::activate(WindowId id) {
  wl_surface* wanted = nullptr;
  uint32_t serial = 0;
  wl_surface* focused = nullptr;
  {
    auto lock = m_c->lock();
    WaylandSurface* s = find(id);
    if (!s) return m_windows && m_windows->activate(id) && (m_c->flush(), true);
    if (s->info().popup) return true;
    m_active = id;
    std::erase(m_stack, id);
    m_stack.push_back(id);
    if (!m_activation || m_focus == id || !s->mapped()) return true;
    wanted = s->surface();
    serial = m_seat->input_serial();
    if (WaylandSurface* f = find(m_focus)) focused = f->surface();
  }
  auto token = m_activation->token(serial, m_seat->seat(), focused);
  auto lock = m_c->lock();
  WaylandSurface* s = find(id);
  if (token && s && s->surface() == wanted) {
    m_activation->activate(*token, wanted);
    m_c->flush();
  }
  return true;
}

void WaylandDesktop::deactivate(WindowId id) {
  auto lock = m_c->lock();
  if (m_active == id) m_active = 0;
}

bool WaylandDesktop::restack(WindowId id, StackPlace place, WindowId sibling) {
  auto lock = m_c->lock();
  if (!find(id) && m_windows) return m_windows->restack(id, place, sibling) && (m_c->flush(), true);
  if (!find(id) || (place == StackPlace::kBehind && (!find(sibling) || sibling == id))) return false;
  std::erase(m_stack, id);
  switch (place) {
    case StackPlace::kTop: m_stack.push_back(id); break;
    case StackPlace::kBottom: m_stack.insert(m_stack.begin(), id); break;
    case StackPlace::kBehind: m_stack.insert(std::find(m_stack.begin(), m_stack.end(), sibling), id); break;
  }
  return true;
}

void WaylandDesktop::keyboard_focus(WaylandSurface* surface, bool entered) {
  // A pop-up holding the keyboard for its grab does not change which
  // window is active.
  if (surface && surface->info().popup) return;
  WindowId id = surface ? surface->id() : 0;
  if (entered && id && m_active != id) {
    m_active = id;
    std::erase(m_stack, id);
    m_stack.push_back(id);
    post(ActivationChanged{id});
  } else if (!entered && m_active == id && id) {
    m_active = 0;
    post(ActivationChanged{0});
  }
  m_focus = entered ? id : 0;
}

// ---- Surfaces --------------------------------------------------------------------

WindowId WaylandDesktop::create_surface(const SurfaceInfo& info) {
  auto lock = m_c->lock();
  if (m_c->lost()) return 0;
  WindowId id = m_next_id++;
  auto& s = m_surfaces[id] = std::make_unique<WaylandSurface>(*this, id, SurfaceInfo{});
  m_stack.push_back(id);
  s->update(info, info.popup ? popup_parent() : nullptr);
  m_c->flush();
  return id;
}

void WaylandDesktop::destroy_surface(WindowId id) {
  auto lock = m_c->lock();
  WaylandSurface* s = find(id);
  if (!s) return;
  hide_popups_of(id);
  m_seat->forget(s);
  m_surfaces.erase(id);
  std::erase(m_stack, id);
  if (m_active == id) m_active = 0;
  if (m_focus == id) m_focus = 0;
  m_c->flush();
}

void WaylandDesktop::update_surface(WindowId id, const SurfaceInfo& info) {
  auto lock = m_c->lock();
  WaylandSurface* s = find(id);
  if (!s || m_c->lost()) return;
  if (!info.visible) hide_popups_of(id);
  s->update(info, info.popup && !s->mapped() ? popup_parent() : nullptr);
  m_c->flush();
}

// A pop-up opens from the window the user works in: the one with the
// keyboard, else the active one, else the topmost shown toplevel. A
// pop-up already showing (a submenu's menu) comes first.
WaylandSurface* WaylandDesktop::popup_parent() const {
  for (auto it = m_stack.rbegin(); it != m_stack.rend(); ++it) {
    WaylandSurface* s = find(*it);
    if (s && s->info().popup && s->mapped()) return s;
  }
  for (WindowId id : {m_focus, m_active})
    if (WaylandSurface* s = find(id); s && s->mapped()) return s;
  for (auto it = m_stack.rbegin(); it != m_stack.rend(); ++it)
    if (WaylandSurface* s = find(*it); s && s->mapped()) return s;
  return nullptr;
}

// The compositor wants pop-ups gone before their parents.
void WaylandDesktop::hide_popups_of(WindowId id) {
  for (auto& [child_id, child] : m_surfaces) {
    if (child->parent() != id) continue;
    hide_popups_of(child_id);
    SurfaceInfo hidden = child->info();
    hidden.visible = false;
    child->update(hidden, nullptr);
  }
}

// The grab ended by a click outside our windows. PM's menus close on a
// button press outside them, which is what the layer is told, at the
// pointer's last place outside the pop-up (or just beside it).
void WaylandDesktop::popup_dismissed(WaylandSurface& popup) {
  PointerState at = m_seat->pointer_state();
  if (popup.info().frame.contains(at.x, at.y)) at.x = popup.info().frame.x - 1;
  at.buttons = 0;
  uint64_t now = now_ms();
  PointerState down = at;
  down.buttons = kButton1;
  post(PointerEvent{PointerEvent::Kind::kDown, kButton1, down, now});
  post(PointerEvent{PointerEvent::Kind::kUp, kButton1, at, now});
}

bool WaylandDesktop::begin_move(WindowId id) {
  auto lock = m_c->lock();
  WaylandSurface* s = find(id);
  // Too late once the button is up.
  if (!s || s->info().popup || !(m_seat->pointer_state().buttons & kButton1)) return false;
  bool moving = s->begin_move(m_seat->seat(), m_seat->input_serial());
  m_c->flush();
  return moving;
}

// Only a process with an input hook (QUENVALE's) puts sensors on the
// screen; the others take none of its pixels. Where the window provider
// follows the pointer itself (GNOME Shell's extension), it needs none.
void WaylandDesktop::watch_pointer(bool on) {
  auto lock = m_c->lock();
  if (m_c->lost()) return;
  if (m_windows && m_windows->watch_pointer(on)) return;
  if (on == (m_sensors != nullptr)) return;
  if (on)
    m_sensors = PointerSensors::create(*m_c, [this](wl_surface* sensor) { m_seat->forget(sensor); });
  else
    m_sensors.reset();
  m_c->flush();
}

// The program may take the focus with a token asked for on the user's
// latest input on us.
std::optional<uint32_t> WaylandDesktop::launch(const std::string& path) {
  std::vector<std::string> environment;
  if (m_activation) {
    uint32_t serial = 0;
    wl_surface* focused = nullptr;
    {
      auto lock = m_c->lock();
      serial = m_seat->input_serial();
      if (WaylandSurface* s = find(m_focus)) focused = s->surface();
    }
    if (auto token = m_activation->token(serial, m_seat->seat(), focused))
      environment.push_back("XDG_ACTIVATION_TOKEN=" + *token);
  }
  return launch_with_default_app(path, "xdg-open", environment);
}

// ---- Drags ------------------------------------------------------------------------

void WaylandDesktop::answer_drag(uint64_t drag, uint64_t sequence, DropAction action) {
  auto lock = m_c->lock();
  if (m_dnd) m_dnd->answer(drag, sequence, action);
}

void WaylandDesktop::finish_drag(uint64_t drag, bool accepted) {
  auto lock = m_c->lock();
  if (m_dnd) m_dnd->finish(drag, accepted);
}

// The drag starts from the surface where the held button went down.
uint64_t WaylandDesktop::begin_drag(const DragContent& content) {
  auto lock = m_c->lock();
  WaylandSurface* origin = m_seat->pointer_surface();
  if (!m_dnd || !origin || !m_seat->pointer_state().buttons || m_c->lost()) return 0;
  return m_dnd->begin_drag(content, origin->surface(), m_seat->input_serial());
}

// ---- Pixels ---------------------------------------------------------------------

std::shared_ptr<gpi::PixelBuffer> WaylandDesktop::surface_pixels(WindowId id) {
  auto lock = m_c->lock();
  WaylandSurface* s = find(id);
  return s ? s->pixels() : nullptr;
}

void WaylandDesktop::surface_painted(WindowId id, const Rect& area) {
  auto lock = m_c->lock();
  WaylandSurface* s = find(id);
  if (!s || m_c->lost()) return;
  s->painted(area);
  // As on X11: a thread with a message loop sends its paints when its
  // loop goes idle; any other thread has the event thread send them.
  m_paint_due = true;
  if (!t_sends_own_paints) m_c->wake_event_thread();
}

void WaylandDesktop::send_painted() {
  if (!m_paint_due.exchange(false)) return;
  auto lock = m_c->lock();
  if (m_c->lost()) return;
  for (auto& [id, s] : m_surfaces) s->present();
  m_c->flush();
}

void WaylandDesktop::layer_idle() {
  t_sends_own_paints = true;
  send_painted();
}

}  // namespace os2::desktop::wayland
