// See gnome_windows.h.
#include "desktop/wayland/gnome_windows.h"

#include <stdarg.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "desktop/wayland/wayland_desktop.h"

namespace os2::desktop::wayland {

namespace {

constexpr const char* kPath = "/org/quenvale/Desktop1";
constexpr const char* kInterface = "org.quenvale.Desktop1";
constexpr const char* kOwnerMatch =
    "type='signal',sender='org.freedesktop.DBus',path='/org/freedesktop/DBus',"
    "interface='org.freedesktop.DBus',member='NameOwnerChanged',arg0='org.quenvale.Desktop1'";
constexpr const char* kSignalMatch = "type='signal',path='/org/quenvale/Desktop1',interface='org.quenvale.Desktop1'";

// Meta.WindowType values of windows a user switches to: normal, dialog,
// modal dialog, utility.
bool switchable_type(uint32_t type) { return type == 0 || type == 3 || type == 4 || type == 7; }

// The extension's buttons (1 left, 2 middle, 4 right) as PM's.
uint32_t pm_buttons(uint32_t shell) {
  uint32_t out = 0;
  if (shell & 1) out |= kButton1;
  if (shell & 4) out |= kButton2;
  if (shell & 2) out |= kButton3;
  return out;
}

// The unique name owning `name`, empty for none.
std::string owner_of(sd_bus* bus, const char* name) {
  sd_bus_message* reply = nullptr;
  const char* owner = nullptr;
  std::string out;
  if (sd_bus_call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetNameOwner",
                         nullptr, &reply, "s", name) >= 0 &&
      sd_bus_message_read(reply, "s", &owner) >= 0)
    out = owner;
  sd_bus_message_unref(reply);
  return out;
}

}  // namespace

std::unique_ptr<GnomeWindows> GnomeWindows::open(WaylandDesktop& desktop) {
  sd_bus* bus = nullptr;
  if (sd_bus_open_user(&bus) < 0) return nullptr;
  std::string owner = owner_of(bus, kBusName);
  if (owner.empty() && owner_of(bus, "org.gnome.Shell").empty()) {
    sd_bus_flush_close_unref(bus);
    return nullptr;
  }
  std::unique_ptr<GnomeWindows> w(new GnomeWindows(desktop, bus));
  if (!w->subscribe()) return nullptr;
  if (!owner.empty()) w->owner_changed(owner);
  return w;
}

// Said once, at the first question asked without the extension, so a
// program that never asks says nothing.
void GnomeWindows::say_how_to_enable() const {
  if (!m_owner.empty() || m_said_how_to_enable) return;
  m_said_how_to_enable = true;
  std::fprintf(stderr,
               "GNOME Shell runs without Quenvale's extension, which the corners and other programs' windows need: "
               "enable it with `gnome-extensions enable %s`\n",
               kUuid);
}

GnomeWindows::GnomeWindows(WaylandDesktop& desktop, sd_bus* bus) : m_desktop(desktop), m_bus(bus) {}

GnomeWindows::~GnomeWindows() {
  m_desktop.unwatch_fd(sd_bus_get_fd(m_bus));
  sd_bus_flush_close_unref(m_bus);
}

bool GnomeWindows::subscribe() {
  if (sd_bus_add_match(m_bus, nullptr, kOwnerMatch, on_owner_changed, this) < 0 ||
      sd_bus_add_match(m_bus, nullptr, kSignalMatch, on_signal, this) < 0)
    return false;
  m_desktop.watch_fd(sd_bus_get_fd(m_bus), [this] { readable(); });
  return true;
}

void GnomeWindows::readable() {
  drain();
  if (sd_bus_is_open(m_bus) > 0) return;
  // The session bus went away: nothing more will come.
  m_desktop.unwatch_fd(sd_bus_get_fd(m_bus));
  forget_all();
  m_owner.clear();
}

// Handles whatever has been read; a no-op inside a handler (sd-bus does
// not nest), where the outer loop goes on.
void GnomeWindows::drain() {
  while (sd_bus_process(m_bus, nullptr) > 0) {
  }
}

int GnomeWindows::on_owner_changed(sd_bus_message* m, void* self, sd_bus_error*) {
  const char *name = nullptr, *old_owner = nullptr, *new_owner = nullptr;
  if (sd_bus_message_read(m, "sss", &name, &old_owner, &new_owner) >= 0)
    static_cast<GnomeWindows*>(self)->owner_changed(new_owner);
  return 0;
}

// The extension came (again), went, or was replaced.
void GnomeWindows::owner_changed(const std::string& owner) {
  forget_all();
  m_owner = owner;
  if (m_owner.empty()) return;
  m_said_how_to_enable = true;  // it is enabled: a later absence is a restart
  load();
  if (m_watching) call("WatchPointer", "b", 0, 1);
}

void GnomeWindows::forget_all() {
  for (const auto& [shell_id, w] : m_windows)
    if (w.listed()) m_desktop.post(ProgramChanged{ProgramChanged::Kind::kRemoved, w.program.id});
  m_windows.clear();
  m_order.clear();
}

void GnomeWindows::load() {
  sd_bus_message* reply = nullptr;
  if (sd_bus_call_method(m_bus, kBusName, kPath, kInterface, "ListMonitors", nullptr, &reply, "") >= 0)
    read_monitors(reply);
  reply = sd_bus_message_unref(reply);
  if (sd_bus_call_method(m_bus, kBusName, kPath, kInterface, "ListWindows", nullptr, &reply, "") >= 0 &&
      sd_bus_message_enter_container(reply, 'a', "(ta{sv})") > 0) {
    uint64_t id = 0;
    while (sd_bus_message_enter_container(reply, 'r', "ta{sv}") > 0) {
      Window w;
      if (sd_bus_message_read(reply, "t", &id) < 0 || !read_properties(reply, w)) break;
      sd_bus_message_exit_container(reply);
      w.program.id = m_desktop.new_window_id();
      m_order.push_back(id);
      if (w.listed()) m_desktop.post(ProgramChanged{ProgramChanged::Kind::kAdded, w.program.id});
      m_windows[id] = w;
    }
  }
  sd_bus_message_unref(reply);
}

bool GnomeWindows::read_monitors(sd_bus_message* m) {
  if (sd_bus_message_enter_container(m, 'a', "(iiii)") <= 0) return false;
  int32_t x, y, cx, cy, height = 0;
  while (sd_bus_message_read(m, "(iiii)", &x, &y, &cx, &cy) > 0) height = std::max(height, y + cy);
  sd_bus_message_exit_container(m);
  m_height = height;
  return true;
}

// A new window has no frame until the shell first places it.
bool GnomeWindows::Window::listed() const {
  return !ours && !skip_taskbar && switchable_type(type) && shell_frame.cx > 0;
}

bool GnomeWindows::read_properties(sd_bus_message* m, Window& w, bool* retitled) {
  if (sd_bus_message_enter_container(m, 'a', "{sv}") <= 0) return false;
  while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
    const char* key = nullptr;
    const char* type = nullptr;
    if (sd_bus_message_read(m, "s", &key) < 0 || sd_bus_message_peek_type(m, nullptr, &type) < 0 ||
        sd_bus_message_enter_container(m, 'v', type) < 0)
      return false;
    if (retitled && !strcmp(key, "title")) *retitled = true;
    if (!read_property(m, key, type, w)) sd_bus_message_skip(m, type);
    sd_bus_message_exit_container(m);
    sd_bus_message_exit_container(m);
  }
  sd_bus_message_exit_container(m);
  const Rect& r = w.shell_frame;
  w.program.frame = to_pm(r.x, r.y, r.cx, r.cy);
  return true;
}

// False for a property it does not know (or of another type), left unread.
bool GnomeWindows::read_property(sd_bus_message* m, const char* key, const char* type, Window& w) {
  Rect& r = w.shell_frame;
  std::pair<const char*, int32_t*> ints[] = {{"x", &r.x}, {"y", &r.y}, {"width", &r.cx}, {"height", &r.cy}};
  std::pair<const char*, bool*> bools[] = {
      {"fullscreen", &w.fullscreen}, {"focused", &w.focused}, {"skip_taskbar", &w.skip_taskbar}};
  if (!strcmp(type, "i")) {
    for (auto [name, place] : ints)
      if (!strcmp(key, name)) return sd_bus_message_read(m, "i", place) >= 0;
  } else if (!strcmp(type, "b")) {
    int b = 0;
    if (!strcmp(key, "minimized") && sd_bus_message_read(m, "b", &b) >= 0) {
      w.program.state = b ? WindowState::kMinimized : WindowState::kNormal;
      return true;
    }
    for (auto [name, place] : bools)
      if (!strcmp(key, name) && sd_bus_message_read(m, "b", &b) >= 0) return *place = b, true;
  } else if (!strcmp(type, "u")) {
    uint32_t u = 0;
    if (!strcmp(key, "pid") && sd_bus_message_read(m, "u", &u) >= 0) {
      w.program.pid = u;
      w.ours = u == static_cast<uint32_t>(getpid());
      return true;
    }
    if (!strcmp(key, "type")) return sd_bus_message_read(m, "u", &w.type) >= 0;
  } else if (!strcmp(type, "s") && !strcmp(key, "title")) {
    const char* s = nullptr;
    if (sd_bus_message_read(m, "s", &s) < 0) return false;
    w.program.title = s;
    return true;
  }
  return false;
}

// ---- Signals -------------------------------------------------------------------

bool GnomeWindows::from_owner(sd_bus_message* m) const {
  const char* sender = sd_bus_message_get_sender(m);
  return !m_owner.empty() && sender && m_owner == sender;
}

int GnomeWindows::on_signal(sd_bus_message* m, void* self, sd_bus_error*) {
  auto* g = static_cast<GnomeWindows*>(self);
  if (!g->from_owner(m)) return 0;
  using Handler = void (GnomeWindows::*)(sd_bus_message*);
  static const std::pair<const char*, Handler> handlers[] = {
      {"Pointer", &GnomeWindows::pointer_moved},         {"WindowChanged", &GnomeWindows::window_changed},
      {"WindowAdded", &GnomeWindows::window_added},      {"WindowRemoved", &GnomeWindows::window_removed},
      {"StackingChanged", &GnomeWindows::stacking_changed}, {"MonitorsChanged", &GnomeWindows::monitors_changed}};
  for (auto [member, handler] : handlers)
    if (sd_bus_message_is_signal(m, kInterface, member)) (g->*handler)(m);
  return 0;
}

void GnomeWindows::window_added(sd_bus_message* m) {
  uint64_t id = 0;
  Window w;
  if (sd_bus_message_read(m, "t", &id) < 0 || m_windows.count(id) || !read_properties(m, w)) return;
  w.program.id = m_desktop.new_window_id();
  m_order.push_back(id);
  if (w.listed()) m_desktop.post(ProgramChanged{ProgramChanged::Kind::kAdded, w.program.id});
  m_windows[id] = w;
}

void GnomeWindows::window_changed(sd_bus_message* m) {
  uint64_t id = 0;
  if (sd_bus_message_read(m, "t", &id) < 0) return;
  auto it = m_windows.find(id);
  if (it == m_windows.end()) return;
  Window& w = it->second;
  bool was_listed = w.listed(), was_focused = w.focused, retitled = false;
  if (!read_properties(m, w, &retitled)) return;
  if (w.listed() != was_listed)
    m_desktop.post(ProgramChanged{w.listed() ? ProgramChanged::Kind::kAdded : ProgramChanged::Kind::kRemoved,
                                  w.program.id});
  else if (w.listed())
    m_desktop.post(ProgramChanged{retitled ? ProgramChanged::Kind::kRetitled : ProgramChanged::Kind::kChanged,
                                  w.program.id});
  if (w.focused != was_focused && !w.ours) post_activation();
}

// The active window is told when a foreign one gains or loses the focus;
// the seat tells of ours.
void GnomeWindows::post_activation() { m_desktop.post(ActivationChanged{active()}); }

void GnomeWindows::window_removed(sd_bus_message* m) {
  uint64_t id = 0;
  if (sd_bus_message_read(m, "t", &id) < 0) return;
  auto it = m_windows.find(id);
  if (it == m_windows.end()) return;
  if (it->second.listed()) m_desktop.post(ProgramChanged{ProgramChanged::Kind::kRemoved, it->second.program.id});
  m_windows.erase(it);
  std::erase(m_order, id);
}

void GnomeWindows::stacking_changed(sd_bus_message* m) {
  const void* data = nullptr;
  size_t size = 0;
  if (sd_bus_message_read_array(m, 't', &data, &size) < 0) return;
  const auto* ids = static_cast<const uint64_t*>(data);
  m_order.assign(ids, ids + size / sizeof(uint64_t));
  for (auto it = m_order.rbegin(); it != m_order.rend(); ++it)
    if (const auto w = m_windows.find(*it); w != m_windows.end() && w->second.listed())
      return m_desktop.post(StackChanged{w->second.program.id});
}

void GnomeWindows::monitors_changed(sd_bus_message* m) {
  if (!read_monitors(m)) return;
  for (auto& [id, w] : m_windows) {
    const Rect& r = w.shell_frame;
    w.program.frame = to_pm(r.x, r.y, r.cx, r.cy);
  }
}

// Moves, and a press or release for each button that changed. Over our
// own surfaces the seat tells the same (a click would come twice).
void GnomeWindows::pointer_moved(sd_bus_message* m) {
  int32_t x = 0, y = 0;
  uint32_t buttons = 0, modifiers = 0;
  if (sd_bus_message_read(m, "iiuu", &x, &y, &buttons, &modifiers) < 0) return;
  PointerState now{x, m_height - 1 - y, pm_buttons(buttons), modifiers & (kShift | kCtrl | kAlt)};
  if (m_desktop.pointer_on_our_surface()) {
    m_pointer = now;
    return;
  }
  uint64_t time = m_desktop.now_ms();
  if (now.x != m_pointer.x || now.y != m_pointer.y || now.modifiers != m_pointer.modifiers) {
    PointerState moved = now;
    moved.buttons = m_pointer.buttons;
    m_desktop.post(PointerEvent{PointerEvent::Kind::kMove, 0, moved, time});
  }
  for (uint32_t b : {kButton1, kButton2, kButton3})
    if ((now.buttons ^ m_pointer.buttons) & b)
      m_desktop.post(PointerEvent{now.buttons & b ? PointerEvent::Kind::kDown : PointerEvent::Kind::kUp, b, now, time});
  m_pointer = now;
}

// ---- Queries -------------------------------------------------------------------

const GnomeWindows::Window* GnomeWindows::find(WindowId id) const {
  for (const auto& [shell_id, w] : m_windows)
    if (w.program.id == id && w.listed()) return &w;
  return nullptr;
}

uint64_t GnomeWindows::shell_id(WindowId id) const {
  for (const auto& [shell_id, w] : m_windows)
    if (w.program.id == id && w.listed()) return shell_id;
  return 0;
}

std::vector<ForeignProgram> GnomeWindows::programs() const {
  say_how_to_enable();
  std::vector<ForeignProgram> out;
  for (uint64_t id : m_order)
    if (auto it = m_windows.find(id); it != m_windows.end() && it->second.listed()) out.push_back(it->second.program);
  return out;
}

std::optional<ForeignProgram> GnomeWindows::program(WindowId id) const {
  const Window* w = find(id);
  return w ? std::optional(w->program) : std::nullopt;
}

WindowId GnomeWindows::window_at(int32_t x, int32_t y) const {
  for (auto it = m_order.rbegin(); it != m_order.rend(); ++it) {
    auto w = m_windows.find(*it);
    if (w == m_windows.end() || w->second.program.state == WindowState::kMinimized) continue;
    if (w->second.program.frame.contains(x, y)) return w->second.listed() ? w->second.program.id : 0;
  }
  return 0;
}

std::vector<WindowId> GnomeWindows::stacking(const std::vector<WindowId>& ours) const {
  std::vector<WindowId> out;
  for (const ForeignProgram& p : programs()) out.push_back(p.id);
  out.insert(out.end(), ours.begin(), ours.end());
  return out;
}

WindowId GnomeWindows::active() const {
  for (const auto& [id, w] : m_windows)
    if (w.focused && w.listed()) return w.program.id;
  return 0;
}

std::optional<Rect> GnomeWindows::active_fullscreen_area() const {
  for (const auto& [id, w] : m_windows)
    if (w.focused && w.fullscreen && !w.ours) return w.program.frame;
  return std::nullopt;
}

// ---- Actions -------------------------------------------------------------------

// Calls `method` on the window with the arguments after it (`signature`
// lists them after the window's id "t"); true when the extension did it.
bool GnomeWindows::call(const char* method, const char* signature, uint64_t window, ...) {
  if (m_owner.empty()) return false;
  sd_bus_message* msg = nullptr;
  sd_bus_message* reply = nullptr;
  sd_bus_error error = SD_BUS_ERROR_NULL;
  int r = sd_bus_message_new_method_call(m_bus, &msg, m_owner.c_str(), kPath, kInterface, method);
  if (r >= 0 && window) r = sd_bus_message_append(msg, "t", window);
  va_list args;
  va_start(args, window);
  if (r >= 0 && *signature) r = sd_bus_message_appendv(msg, signature, args);
  va_end(args);
  if (r >= 0) r = sd_bus_call(m_bus, msg, 0, &error, &reply);
  int done = 1;
  if (r >= 0 && !sd_bus_message_is_empty(reply)) sd_bus_message_read(reply, "b", &done);
  sd_bus_message_unref(msg);
  sd_bus_message_unref(reply);
  sd_bus_error_free(&error);
  drain();
  return r >= 0 && done;
}

bool GnomeWindows::activate(WindowId id) {
  uint64_t s = shell_id(id);
  return s && call("Activate", "", s);
}

bool GnomeWindows::restack(WindowId id, StackPlace place, WindowId) {
  uint64_t s = shell_id(id);
  if (!s) return false;
  switch (place) {
    case StackPlace::kTop: return call("Raise", "", s);
    case StackPlace::kBottom: return call("Lower", "", s);
    case StackPlace::kBehind: return false;  // the shell restacks by raising and lowering only
  }
  return false;
}

bool GnomeWindows::move(WindowId id, const Rect& frame) {
  uint64_t s = shell_id(id);
  return s && call("Move", "ii", s, frame.x, m_height - frame.y - frame.cy);
}

bool GnomeWindows::set_visible(WindowId id, bool visible) {
  return set_state(id, visible ? WindowState::kNormal : WindowState::kMinimized);
}

bool GnomeWindows::set_state(WindowId id, WindowState state) {
  uint64_t s = shell_id(id);
  if (!s || state == WindowState::kMaximized) return false;
  return call(state == WindowState::kMinimized ? "Minimize" : "Restore", "", s);
}

// While watched, the latest signal; else asked.
std::optional<PointerState> GnomeWindows::pointer() {
  if (m_owner.empty()) return std::nullopt;
  if (m_watching) return m_pointer;
  sd_bus_message* reply = nullptr;
  int32_t x = 0, y = 0;
  uint32_t buttons = 0, modifiers = 0;
  int r = sd_bus_call_method(m_bus, m_owner.c_str(), kPath, kInterface, "GetPointer", nullptr, &reply, "");
  if (r >= 0) r = sd_bus_message_read(reply, "iiuu", &x, &y, &buttons, &modifiers);
  sd_bus_message_unref(reply);
  drain();
  if (r < 0) return std::nullopt;
  return PointerState{x, m_height - 1 - y, pm_buttons(buttons), modifiers & (kShift | kCtrl | kAlt)};
}

bool GnomeWindows::watch_pointer(bool on) {
  if (on == m_watching) return true;
  m_watching = on;
  if (on) say_how_to_enable();
  call("WatchPointer", "b", 0, int{on});
  return true;
}

}  // namespace os2::desktop::wayland
