// See plasma_windows.h.
#include "desktop/wayland/plasma_windows.h"

#include <unistd.h>

#include <algorithm>
#include <set>

#include "desktop/stack_moves.h"
#include "desktop/wayland/wayland_desktop.h"
#include "plasma-window-management-client-protocol.h"

namespace os2::desktop::wayland {

namespace {

// Windows by uuid (get_window_by_uuid, the uuid stacking order) and the
// announcement that carries it: version 13.
constexpr uint32_t kVersion = 13;

constexpr uint32_t kActive = ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_ACTIVE;
constexpr uint32_t kMinimized = ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_MINIMIZED;
constexpr uint32_t kMaximized = ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_MAXIMIZED;
constexpr uint32_t kFullscreen = ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_FULLSCREEN;
constexpr uint32_t kLayers =
    ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_KEEP_ABOVE | ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_KEEP_BELOW;

PlasmaWindows::Window& window(void* data) { return *static_cast<PlasmaWindows::Window*>(data); }

void on_title(void* data, org_kde_plasma_window*, const char* title) {
  PlasmaWindows::Window& w = window(data);
  if (w.title == title) return;
  w.title = title;
  w.owner->retitled(w);
}
void on_state(void* data, org_kde_plasma_window*, uint32_t state) {
  PlasmaWindows::Window& w = window(data);
  uint32_t old = w.state;
  w.state = state;
  w.owner->changed(w, old);
}
void on_unmapped(void* data, org_kde_plasma_window*) { window(data).owner->unmapped(window(data)); }
void on_initial_state(void* data, org_kde_plasma_window*) { window(data).owner->described(window(data)); }
void on_geometry(void* data, org_kde_plasma_window*, int32_t x, int32_t y, uint32_t width, uint32_t height) {
  PlasmaWindows::Window& w = window(data);
  Rect r{x, y, static_cast<int32_t>(width), static_cast<int32_t>(height)};
  if (r == w.geometry) return;
  w.geometry = r;
  w.owner->changed(w, w.state);
}
void on_pid(void* data, org_kde_plasma_window*, uint32_t pid) { window(data).pid = pid; }
// What the list does not keep: application ids, icons, desktops, menus,
// transient parents.
void on_string(void*, org_kde_plasma_window*, const char*) {}
void on_int(void*, org_kde_plasma_window*, int32_t) {}
void on_nothing(void*, org_kde_plasma_window*) {}
void on_parent(void*, org_kde_plasma_window*, org_kde_plasma_window*) {}
void on_menu(void*, org_kde_plasma_window*, const char*, const char*) {}

const org_kde_plasma_window_listener kWindowListener = {
    .title_changed = on_title,
    .app_id_changed = on_string,
    .state_changed = on_state,
    .virtual_desktop_changed = on_int,
    .themed_icon_name_changed = on_string,
    .unmapped = on_unmapped,
    .initial_state = on_initial_state,
    .parent_window = on_parent,
    .geometry = on_geometry,
    .icon_changed = on_nothing,
    .pid_changed = on_pid,
    .virtual_desktop_entered = on_string,
    .virtual_desktop_left = on_string,
    .application_menu = on_menu,
    .activity_entered = nullptr,  // version 14 and later: not bound
    .activity_left = nullptr,
    .resource_name_changed = nullptr,
};

PlasmaWindows& list(void* data) { return *static_cast<PlasmaWindows*>(data); }

void on_show_desktop(void*, org_kde_plasma_window_management*, uint32_t) {}
// Windows and stacking by number, from before uuids: not used.
void on_window_number(void*, org_kde_plasma_window_management*, uint32_t) {}
void on_stacking_numbers(void*, org_kde_plasma_window_management*, wl_array*) {}
void on_stacking(void* data, org_kde_plasma_window_management*, const char* uuids) { list(data).restacked(uuids); }
void on_window(void* data, org_kde_plasma_window_management*, uint32_t, const char* uuid) { list(data).listed(uuid); }

const org_kde_plasma_window_management_listener kManagerListener = {
    .show_desktop_changed = on_show_desktop,
    .window = on_window_number,
    .stacking_order_changed = on_stacking_numbers,
    .stacking_order_uuid_changed = on_stacking,
    .window_with_uuid = on_window,
};

std::vector<std::string> split_uuids(const char* text) {
  std::vector<std::string> out;
  std::string s = text ? text : "";
  size_t start = 0;
  while (start <= s.size()) {
    size_t end = std::min(s.find(';', start), s.size());
    if (end > start) out.push_back(s.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

}  // namespace

std::unique_ptr<PlasmaWindows> PlasmaWindows::create(WaylandDesktop& desktop) {
  Connection& c = desktop.connection();
  auto offered = c.offered(org_kde_plasma_window_management_interface.name);
  if (!offered || offered->version < kVersion) return nullptr;
  auto* manager = static_cast<org_kde_plasma_window_management*>(
      wl_registry_bind(c.registry(), offered->name, &org_kde_plasma_window_management_interface, kVersion));
  std::unique_ptr<PlasmaWindows> windows(new PlasmaWindows(desktop, manager));
  org_kde_plasma_window_management_add_listener(manager, &kManagerListener, windows.get());
  // The list, then each window's description: the layer's first question
  // finds them, and they are not reported as new.
  wl_display_roundtrip(c.display());
  wl_display_roundtrip(c.display());
  windows->m_reporting = true;
  return windows;
}

PlasmaWindows::PlasmaWindows(WaylandDesktop& desktop, org_kde_plasma_window_management* manager)
    : m_desktop(desktop), m_manager(manager) {}

PlasmaWindows::~PlasmaWindows() {
  for (auto& w : m_windows) org_kde_plasma_window_destroy(w->proxy);
  org_kde_plasma_window_management_destroy(m_manager);
}

// ---- Events ------------------------------------------------------------------------

void PlasmaWindows::listed(const char* uuid) {
  if (by_uuid(uuid)) return;
  auto w = std::make_unique<Window>();
  w->owner = this;
  w->uuid = uuid;
  w->id = m_desktop.new_window_id();
  w->proxy = org_kde_plasma_window_management_get_window_by_uuid(m_manager, uuid);
  org_kde_plasma_window_add_listener(w->proxy, &kWindowListener, w.get());
  m_windows.push_back(std::move(w));
}

void PlasmaWindows::described(Window& w) {
  if (w.described) return;
  w.described = true;
  if (m_reporting && !ours(w)) m_desktop.post(ProgramChanged{ProgramChanged::Kind::kAdded, w.id});
  report_activation();
}

void PlasmaWindows::retitled(Window& w) {
  if (m_reporting && foreign(w)) m_desktop.post(ProgramChanged{ProgramChanged::Kind::kRetitled, w.id});
}

// A new frame (old_state the same) or new states. Keeping above or below
// is not part of what the layer keeps of a window.
void PlasmaWindows::changed(Window& w, uint32_t old_state) {
  if (!w.described) return;
  bool framed = w.state == old_state;
  if (m_reporting && foreign(w) && (framed || ((w.state ^ old_state) & (kMinimized | kMaximized))))
    m_desktop.post(ProgramChanged{ProgramChanged::Kind::kChanged, w.id});
  if ((w.state ^ old_state) & kActive) report_activation();
}

void PlasmaWindows::unmapped(Window& w) {
  bool was_foreign = foreign(w);
  WindowId id = w.id;
  std::erase(m_stack, w.uuid);
  org_kde_plasma_window_destroy(w.proxy);
  std::erase_if(m_windows, [&](const auto& kept) { return kept.get() == &w; });
  if (m_reporting && was_foreign) m_desktop.post(ProgramChanged{ProgramChanged::Kind::kRemoved, id});
  report_activation();
}

void PlasmaWindows::restacked(const char* uuids) {
  std::vector<WindowId> before = stack_ids();
  m_stack = split_uuids(uuids);
  if (!m_reporting) return;
  for (WindowId id : moved_windows(before, stack_ids())) m_desktop.post(StackChanged{id});
}

// The active foreign window, or none when no window is active. One of ours
// becoming active is the seat's to tell (keyboard focus), whichever of the
// two the compositor sends first.
void PlasmaWindows::report_activation() {
  WindowId active = 0;
  bool ours_active = false;
  for (const auto& w : m_windows) {
    if (!w->described || !(w->state & kActive)) continue;
    if (ours(*w))
      ours_active = true;
    else
      active = w->id;
  }
  if (active == m_active) return;
  m_active = active;
  if (m_reporting && (active || !ours_active)) m_desktop.post(ActivationChanged{active});
}

// ---- Queries -----------------------------------------------------------------------

bool PlasmaWindows::ours(const Window& w) const { return w.pid == static_cast<uint32_t>(getpid()); }

const PlasmaWindows::Window* PlasmaWindows::find(WindowId id) const {
  for (const auto& w : m_windows)
    if (w->id == id) return w.get();
  return nullptr;
}

const PlasmaWindows::Window* PlasmaWindows::by_uuid(const std::string& uuid) const {
  for (const auto& w : m_windows)
    if (w->uuid == uuid) return w.get();
  return nullptr;
}

// The frame in PM's coordinates (bottom-left origin, y up).
ForeignProgram PlasmaWindows::program_of(const Window& w) const {
  int32_t height = m_desktop.connection().outputs().screen().cy;
  ForeignProgram p;
  p.id = w.id;
  p.pid = w.pid;
  p.title = w.title;
  p.frame = {w.geometry.x, height - w.geometry.y - w.geometry.cy, w.geometry.cx, w.geometry.cy};
  p.state = (w.state & kMinimized)   ? WindowState::kMinimized
            : (w.state & kMaximized) ? WindowState::kMaximized
                                     : WindowState::kNormal;
  return p;
}

std::vector<ForeignProgram> PlasmaWindows::programs() const {
  std::vector<ForeignProgram> out;
  for (const auto& w : m_windows)
    if (foreign(*w)) out.push_back(program_of(*w));
  return out;
}

std::optional<ForeignProgram> PlasmaWindows::program(WindowId id) const {
  const Window* w = find(id);
  if (!w || !foreign(*w)) return std::nullopt;
  return program_of(*w);
}

// The foreign windows in KWin's stacking order, bottom to top.
std::vector<WindowId> PlasmaWindows::stack_ids() const {
  std::vector<WindowId> out;
  for (const std::string& uuid : m_stack)
    if (const Window* w = by_uuid(uuid); w && foreign(*w)) out.push_back(w->id);
  return out;
}

WindowId PlasmaWindows::window_at(int32_t x, int32_t y) const {
  for (auto it = m_stack.rbegin(); it != m_stack.rend(); ++it) {
    const Window* w = by_uuid(*it);
    if (w && foreign(*w) && !(w->state & kMinimized) && program_of(*w).frame.contains(x, y)) return w->id;
  }
  return 0;
}

// KWin stacks our toplevels among the others, but names them only by our
// process id: its places for ours are filled with our shown toplevels in
// the layer's order. What KWin does not list stays where no one sees it
// matter: hidden windows at the bottom, pop-ups on top.
std::vector<WindowId> PlasmaWindows::stacking(const std::vector<WindowId>& ours) const {
  std::vector<WindowId> toplevels, popups, out;
  for (WindowId id : ours) {
    auto info = m_desktop.surface_info(id);
    if (info && !info->visible)
      out.push_back(id);
    else
      (info && info->popup ? popups : toplevels).push_back(id);
  }
  size_t next = 0;
  std::set<std::string> stacked;
  for (const std::string& uuid : m_stack) {
    const Window* w = by_uuid(uuid);
    if (!w || !w->described) continue;
    stacked.insert(uuid);
    if (foreign(*w))
      out.push_back(w->id);
    else if (next < toplevels.size())
      out.push_back(toplevels[next++]);
  }
  // Listed but not yet in a stacking order KWin sent.
  for (const auto& w : m_windows)
    if (foreign(*w) && !stacked.count(w->uuid)) out.push_back(w->id);
  out.insert(out.end(), toplevels.begin() + static_cast<std::ptrdiff_t>(next), toplevels.end());
  out.insert(out.end(), popups.begin(), popups.end());
  return out;
}

WindowId PlasmaWindows::active() const { return m_active; }

std::optional<Rect> PlasmaWindows::active_fullscreen_area() const {
  const Window* w = find(m_active);
  if (!w || !(w->state & kFullscreen)) return std::nullopt;
  return program_of(*w).frame;
}

// ---- Actions -----------------------------------------------------------------------

bool PlasmaWindows::send_state(WindowId id, uint32_t flags, uint32_t state) {
  const Window* w = find(id);
  if (!w || !foreign(*w)) return false;
  org_kde_plasma_window_set_state(w->proxy, flags, state);
  return true;
}

bool PlasmaWindows::activate(WindowId id) {
  const Window* w = find(id);
  uint32_t minimized = w ? w->state & kMinimized : 0;
  return send_state(id, kActive | minimized, kActive);
}

// KWin's layers stand in for places in the stack (plasma_windows.h).
bool PlasmaWindows::restack(WindowId id, StackPlace place, WindowId sibling) {
  switch (place) {
    case StackPlace::kTop: return send_state(id, kLayers, ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_KEEP_ABOVE);
    case StackPlace::kBottom: return send_state(id, kLayers, ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_KEEP_BELOW);
    case StackPlace::kBehind: {
      const Window* s = find(sibling);
      if (!s || !foreign(*s) || sibling == id) return false;
      return send_state(id, kLayers, s->state & kLayers);
    }
  }
  return false;
}

bool PlasmaWindows::set_state(WindowId id, WindowState state) {
  switch (state) {
    case WindowState::kMinimized: return send_state(id, kMinimized, kMinimized);
    case WindowState::kMaximized: return send_state(id, kMinimized | kMaximized, kMaximized);
    case WindowState::kNormal: return send_state(id, kMinimized | kMaximized, 0);
  }
  return false;
}

}  // namespace os2::desktop::wayland
