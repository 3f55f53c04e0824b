// See wlr_toplevels.h.
#include "desktop/wayland/wlr_toplevels.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "desktop/wayland/wayland_desktop.h"
#include "desktop/wayland/wayland_surface.h"
#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

namespace os2::desktop::wayland {

namespace {

constexpr uint32_t kVersion = 3;

uint32_t bit(uint32_t state) { return 1u << state; }

}  // namespace

struct WlrToplevels::Toplevel {
  WlrToplevels* owner = nullptr;
  zwlr_foreign_toplevel_handle_v1* handle = nullptr;
  WindowId id = 0;
  // As of the last `done`; the pending ones are what came since.
  std::string title, app_id;
  uint32_t states = 0;  // bit(state) of each state the compositor set
  std::string next_title, next_app_id;
  uint32_t next_states = 0;
  bool done_once = false;
  int64_t con_id = 0;      // sway's view of it, 0 for none known
  bool listed = false;     // told to the layer as another program's
  ForeignProgram told;     // what the layer was last told of it

  static void on_title(void* data, zwlr_foreign_toplevel_handle_v1*, const char* title) {
    static_cast<Toplevel*>(data)->next_title = title;
  }
  static void on_app_id(void* data, zwlr_foreign_toplevel_handle_v1*, const char* app_id) {
    static_cast<Toplevel*>(data)->next_app_id = app_id;
  }
  static void on_output(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}
  static void on_state(void* data, zwlr_foreign_toplevel_handle_v1*, wl_array* states) {
    auto* t = static_cast<Toplevel*>(data);
    t->next_states = 0;
    const auto* values = static_cast<const uint32_t*>(states->data);
    for (size_t i = 0; i < states->size / sizeof(uint32_t); ++i)
      if (values[i] < 32) t->next_states |= bit(values[i]);
  }
  static void on_done(void* data, zwlr_foreign_toplevel_handle_v1*) {
    auto* t = static_cast<Toplevel*>(data);
    t->owner->done(*t);
  }
  static void on_closed(void* data, zwlr_foreign_toplevel_handle_v1*) {
    auto* t = static_cast<Toplevel*>(data);
    t->owner->closed(*t);
  }
  static void on_parent(void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*) {}
};

std::unique_ptr<WlrToplevels> WlrToplevels::create(WaylandDesktop& desktop) {
  auto offered = desktop.connection().offered(zwlr_foreign_toplevel_manager_v1_interface.name);
  if (!offered) return nullptr;
  auto* manager = static_cast<zwlr_foreign_toplevel_manager_v1*>(
      wl_registry_bind(desktop.connection().registry(), offered->name, &zwlr_foreign_toplevel_manager_v1_interface,
                       std::min(offered->version, kVersion)));
  std::unique_ptr<WlrToplevels> out(new WlrToplevels(desktop, manager));
  out->open_ipc();
  return out;
}

WlrToplevels::WlrToplevels(WaylandDesktop& desktop, zwlr_foreign_toplevel_manager_v1* manager)
    : m_desktop(desktop), m_manager(manager) {
  static const zwlr_foreign_toplevel_manager_v1_listener listener = {&WlrToplevels::on_toplevel,
                                                                      &WlrToplevels::on_finished};
  zwlr_foreign_toplevel_manager_v1_add_listener(m_manager, &listener, this);
}

WlrToplevels::~WlrToplevels() {
  drop_ipc(nullptr);
  for (auto& t : m_toplevels) zwlr_foreign_toplevel_handle_v1_destroy(t->handle);
  if (m_manager) {
    zwlr_foreign_toplevel_manager_v1_stop(m_manager);
    wl_proxy_destroy(reinterpret_cast<wl_proxy*>(m_manager));
  }
}

// ---- sway's IPC -----------------------------------------------------------------

void WlrToplevels::open_ipc() {
  const char* path = std::getenv("SWAYSOCK");
  if (!path || !*path) return;
  std::string error;
  m_ipc = SwayIpc::open(path, &error);
  if (!m_ipc) {
    std::fprintf(stderr, "%s: other programs' windows have no frames, and cannot be moved or minimized\n",
                 error.c_str());
    return;
  }
  m_desktop.watch_fd(m_ipc->event_fd(), [this] { ipc_readable(); });
  m_desktop.watch_fd(m_ipc->settle_fd(), [this] { m_ipc->settled(); });
}

void WlrToplevels::drop_ipc(const char* why) {
  if (!m_ipc) return;
  if (why) std::fprintf(stderr, "sway's IPC %s: other programs' windows are no longer moved or minimized\n", why);
  m_desktop.unwatch_fd(m_ipc->event_fd());
  m_desktop.unwatch_fd(m_ipc->settle_fd());
  m_ipc.reset();
  for (auto& t : m_toplevels) t->con_id = 0;
}

// Called by the event thread, under the connection's lock.
void WlrToplevels::ipc_readable() {
  bool tree_read = m_ipc->read_events();
  if (m_ipc->lost()) drop_ipc("closed");
  if (!tree_read && m_ipc) return;
  pair_with_views();
  for (auto& t : m_toplevels) report(*t);
}

// A pair holds while sway's view lives (a con id names one window for its
// life); handles without one take the oldest unpaired view of the same
// title and app id.
void WlrToplevels::pair_with_views() {
  if (!m_ipc || !m_ipc->known()) return;
  std::vector<const SwayWindow*> views;
  for (const SwayWindow& w : m_ipc->windows()) views.push_back(&w);
  std::sort(views.begin(), views.end(), [](const SwayWindow* a, const SwayWindow* b) { return a->con_id < b->con_id; });
  std::set<int64_t> paired;
  for (auto& t : m_toplevels) {
    if (t->con_id && std::none_of(views.begin(), views.end(), [&](const SwayWindow* w) { return w->con_id == t->con_id; }))
      t->con_id = 0;
    if (t->con_id) paired.insert(t->con_id);
  }
  for (auto& t : m_toplevels) {
    if (t->con_id || !t->done_once) continue;
    for (const SwayWindow* w : views) {
      if (paired.count(w->con_id) || w->title != t->title || w->app_id != t->app_id) continue;
      t->con_id = w->con_id;
      paired.insert(w->con_id);
      break;
    }
  }
}

const SwayWindow* WlrToplevels::view_of(const Toplevel& t) const {
  if (!m_ipc || !t.con_id) return nullptr;
  for (const SwayWindow& w : m_ipc->windows())
    if (w.con_id == t.con_id) return &w;
  return nullptr;
}

bool WlrToplevels::sway_command(const Toplevel& t, const std::string& command) {
  if (!m_ipc || !t.con_id) return false;
  return m_ipc->command("[con_id=" + std::to_string(t.con_id) + "] " + command);
}

// ---- The handles' events ------------------------------------------------------------

void WlrToplevels::on_toplevel(void* data, zwlr_foreign_toplevel_manager_v1*,
                               zwlr_foreign_toplevel_handle_v1* handle) {
  auto* self = static_cast<WlrToplevels*>(data);
  static const zwlr_foreign_toplevel_handle_v1_listener listener = {
      &Toplevel::on_title, &Toplevel::on_app_id, &Toplevel::on_output, &Toplevel::on_output,
      &Toplevel::on_state, &Toplevel::on_done,   &Toplevel::on_closed, &Toplevel::on_parent};
  auto t = std::make_unique<Toplevel>();
  t->owner = self;
  t->handle = handle;
  t->id = self->m_desktop.new_window_id();
  zwlr_foreign_toplevel_handle_v1_add_listener(handle, &listener, t.get());
  self->m_toplevels.push_back(std::move(t));
}

// The compositor stopped listing: what was listed goes.
void WlrToplevels::on_finished(void* data, zwlr_foreign_toplevel_manager_v1*) {
  auto* self = static_cast<WlrToplevels*>(data);
  wl_proxy_destroy(reinterpret_cast<wl_proxy*>(self->m_manager));
  self->m_manager = nullptr;
}

void WlrToplevels::done(Toplevel& t) {
  t.title = t.next_title;
  t.app_id = t.next_app_id;
  t.states = t.next_states;
  t.done_once = true;
  pair_with_views();
  report(t);
  report_activation();
}

void WlrToplevels::closed(Toplevel& t) {
  if (t.listed) m_desktop.post(ProgramChanged{ProgramChanged::Kind::kRemoved, t.id});
  zwlr_foreign_toplevel_handle_v1_destroy(t.handle);
  std::erase_if(m_toplevels, [&](const auto& p) { return p.get() == &t; });
  report_activation();
}

// Tells the layer what changed of a handle since it was last told.
void WlrToplevels::report(Toplevel& t) {
  if (!t.done_once) return;
  bool foreign = !is_ours(t);
  if (foreign != t.listed) {
    t.listed = foreign;
    t.told = describe(t);
    m_desktop.post(ProgramChanged{foreign ? ProgramChanged::Kind::kAdded : ProgramChanged::Kind::kRemoved, t.id});
    return;
  }
  if (!t.listed) return;
  ForeignProgram now = describe(t);
  if (now.title != t.told.title) m_desktop.post(ProgramChanged{ProgramChanged::Kind::kRetitled, t.id});
  if (now.pid != t.told.pid || now.frame != t.told.frame || now.visible != t.told.visible ||
      now.state != t.told.state)
    m_desktop.post(ProgramChanged{ProgramChanged::Kind::kChanged, t.id});
  t.told = std::move(now);
}

// As on X11: another program's window (or none) becoming active is told;
// ours becoming active is the surfaces' business.
void WlrToplevels::report_activation() {
  WindowId foreign = 0;
  bool ours = false;
  for (const auto& t : m_toplevels) {
    if (!(t->states & bit(ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED))) continue;
    if (t->listed && !foreign) foreign = t->id;
    if (!t->listed && t->done_once) ours = true;
  }
  if (foreign == m_active) return;
  m_active = foreign;
  if (foreign || !ours) m_desktop.post(ActivationChanged{foreign});
}

// ---- Queries --------------------------------------------------------------------

// By sway's process id where the IPC shows the window; else by our app id
// and the title of one of our shown toplevels.
bool WlrToplevels::is_ours(const Toplevel& t) const {
  if (const SwayWindow* w = view_of(t)) return w->pid == static_cast<uint32_t>(getpid());
  return t.app_id == surface_app_id() && m_desktop.shows_toplevel(t.title);
}

int32_t WlrToplevels::screen_height() const { return m_desktop.connection().outputs().screen().cy; }

ForeignProgram WlrToplevels::describe(const Toplevel& t) const {
  ForeignProgram p;
  p.id = t.id;
  p.title = t.title;
  const SwayWindow* w = view_of(t);
  bool hidden = (t.states & bit(ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_MINIMIZED)) || (w && w->scratchpad && !w->visible);
  if (hidden)
    p.state = WindowState::kMinimized;
  else if (t.states & bit(ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_MAXIMIZED))
    p.state = WindowState::kMaximized;
  if (w) {
    p.pid = w->pid;
    // sway's layout counts y down from the top.
    p.frame = {w->place.x, screen_height() - (w->place.y + w->place.cy), w->place.cx, w->place.cy};
  }
  return p;
}

WlrToplevels::Toplevel* WlrToplevels::find(WindowId id) const {
  for (const auto& t : m_toplevels)
    if (t->id == id && t->listed) return t.get();
  return nullptr;
}

std::vector<ForeignProgram> WlrToplevels::programs() const {
  std::vector<ForeignProgram> out;
  out.reserve(m_toplevels.size());
  for (const auto& t : m_toplevels)
    if (t->listed) out.push_back(t->told);
  return out;
}

std::optional<ForeignProgram> WlrToplevels::program(WindowId id) const {
  if (const Toplevel* t = find(id)) return t->told;
  return std::nullopt;
}

// sway draws each workspace's floating views above its tiled ones, in
// the tree's order: the last shown view holding the point is on top.
WindowId WlrToplevels::window_at(int32_t x, int32_t y) const {
  if (!m_ipc) return 0;
  const auto& views = m_ipc->windows();
  for (auto it = views.rbegin(); it != views.rend(); ++it) {
    if (!it->visible) continue;
    Rect frame{it->place.x, screen_height() - (it->place.y + it->place.cy), it->place.cx, it->place.cy};
    if (!frame.contains(x, y)) continue;
    // Ours are passed over, as PM weighs them against the stack itself.
    for (const auto& t : m_toplevels)
      if (t->con_id == it->con_id && t->listed) return t->id;
  }
  return 0;
}

std::optional<Rect> WlrToplevels::active_fullscreen_area() const {
  const Toplevel* t = find(m_active);
  if (!t || !(t->states & bit(ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_FULLSCREEN)) || !view_of(*t)) return std::nullopt;
  return t->told.frame;
}

// ---- Actions ------------------------------------------------------------------

// A window in the scratchpad is brought back by sway, which focuses it.
bool WlrToplevels::activate(WindowId id) {
  Toplevel* t = find(id);
  wl_seat* seat = m_desktop.seat();
  if (!t) return false;
  if (const SwayWindow* w = view_of(*t); w && w->scratchpad && !w->visible) return sway_command(*t, "scratchpad show");
  if (!seat) return sway_command(*t, "focus");  // the compositor offers no seat
  zwlr_foreign_toplevel_handle_v1_activate(t->handle, seat);
  return true;
}

// sway moves only floating windows, so the window floats from then on.
// Its size stays: sway sizes a window's content, not the frame PM asks.
bool WlrToplevels::move(WindowId id, const Rect& frame) {
  Toplevel* t = find(id);
  if (!t) return false;
  int32_t top = screen_height() - (frame.y + frame.cy);
  return sway_command(*t, "floating enable, move position " + std::to_string(frame.x) + " " + std::to_string(top));
}

// sway hides a window only in its scratchpad, which is what minimizing
// does here; showing a shown window is nothing to do.
bool WlrToplevels::set_visible(WindowId id, bool visible) {
  Toplevel* t = find(id);
  return t && visible && t->told.state != WindowState::kMinimized;
}

bool WlrToplevels::set_state(WindowId id, WindowState state) {
  Toplevel* t = find(id);
  if (!t) return false;
  const SwayWindow* w = view_of(*t);
  switch (state) {
    case WindowState::kMinimized:
      return (w && w->scratchpad && !w->visible) || sway_command(*t, "move scratchpad");
    case WindowState::kNormal:
      if (w && w->scratchpad && !w->visible) return sway_command(*t, "scratchpad show");
      return t->told.state == WindowState::kNormal;
    case WindowState::kMaximized:
      return false;  // sway does not maximize
  }
  return false;
}

}  // namespace os2::desktop::wayland
