// The memory backend of the Desktop: every window, the pointer and the
// clock live in this object. See memory_desktop.h.
#include "desktop/memory_desktop.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

// GCC 12 at -O3 warns falsely that a moved FilesDropped inside an Event may
// be uninitialized when the event vector grows.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace os2::desktop {

namespace {
uint64_t real_now_ms() {
  static const auto start = std::chrono::steady_clock::now();
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

using Kind = MemoryDesktop::LogEntry::Kind;
using Change = ProgramChanged::Kind;

constexpr int32_t kHitCell = 64;  // pixels per side of a hit grid cell

// Whether a program's window can be hit by the pointer. The visible flag stays set on a minimized
// window, so the state is tested as well.
bool shows(const ForeignProgram& p) { return p.visible && p.state != WindowState::kMinimized; }

// The log has no entry for a normal state as such: going to kNormal is logged as kRestored,
// whichever state came before.
Kind log_kind(WindowState state) {
  switch (state) {
    case WindowState::kMinimized: return Kind::kMinimized;
    case WindowState::kMaximized: return Kind::kMaximized;
    case WindowState::kNormal: break;
  }
  return Kind::kRestored;
}
}  // namespace

MemoryDesktop::MemoryDesktop() = default;

// ---- Desktop -------------------------------------------------------------------

uint64_t MemoryDesktop::now_ms() const {
  std::lock_guard lock(m_mutex);
  return m_manual_clock ? m_manual_now : real_now_ms();
}

Size MemoryDesktop::screen_size() const {
  std::lock_guard lock(m_mutex);
  return m_screen;
}

PointerState MemoryDesktop::pointer() const {
  std::lock_guard lock(m_mutex);
  return m_pointer;
}

std::vector<ForeignProgram> MemoryDesktop::foreign_programs() const {
  std::lock_guard lock(m_mutex);
  std::vector<ForeignProgram> out;
  // Every id in m_program_order must also be in m_windows, or at() throws; add_program and
  // remove_program change both under one lock.
  for (WindowId id : m_program_order) out.push_back(m_windows.at(id).program);
  return out;
}

std::optional<ForeignProgram> MemoryDesktop::foreign_program(WindowId id) const {
  std::lock_guard lock(m_mutex);
  const Window* w = find(id);
  if (!w || !w->foreign) return std::nullopt;
  return w->program;
}

bool MemoryDesktop::is_foreign(WindowId id) const {
  std::lock_guard lock(m_mutex);
  const Window* w = find(id);
  return w && w->foreign;
}

// Looks only at foreign windows, so one of our surfaces lying above the point does not hide the
// program below it.
WindowId MemoryDesktop::foreign_window_at(int32_t x, int32_t y) const {
  std::lock_guard lock(m_mutex);
  if (Rect{0, 0, m_screen.cx, m_screen.cy}.contains(x, y)) {
    // The grid is rebuilt here, at the first query after a change, so a run of moves costs one
    // rebuild. This writes m_hit in a const method, which the held mutex makes possible between
    // threads.
    if (m_hit.stale) build_hit_grid();
    // A cell lists its windows top first, so the first frame that holds the point is the topmost.
    // On a 1024 wide screen (16 columns) the point (130, 70) is in cell 1 * 16 + 2 = 18. The frame
    // test is still needed, as a frame may cover only part of a cell.
    for (WindowId id : m_hit.cells[(y / kHitCell) * m_hit.columns + x / kHitCell])
      if (m_windows.at(id).program.frame.contains(x, y)) return id;
    return 0;
  }
  // Off the screen (the grid covers only the screen): look at every window.
  for (auto it = m_stack.rbegin(); it != m_stack.rend(); ++it) {
    const Window& w = m_windows.at(*it);
    if (w.foreign && shows(w.program) && w.program.frame.contains(x, y)) return *it;
  }
  return 0;
}

std::vector<WindowId> MemoryDesktop::stacking() const {
  std::lock_guard lock(m_mutex);
  return m_stack;
}

WindowId MemoryDesktop::active_window() const {
  std::lock_guard lock(m_mutex);
  return m_active;
}

// Takes surfaces and foreign windows alike. The layer asked for this itself, so no StackChanged or
// ActivationChanged is queued, unlike in user_activate; only a restore is reported, as a program
// change.
bool MemoryDesktop::activate(WindowId id) {
  {
    std::lock_guard lock(m_mutex);
    Window* w = find(id);
    if (!w) return false;
    if (w->foreign && w->program.state == WindowState::kMinimized) {
      w->program.state = WindowState::kNormal;
      record(Kind::kRestored, id);
      program_changed_locked(Change::kChanged, id);
    }
    raise_locked(id);
    m_active = id;
    record(Kind::kActivated, id);
  }
  wake();
  return true;
}

void MemoryDesktop::deactivate(WindowId id) {
  std::lock_guard lock(m_mutex);
  // A late call for a window that has already lost activation to another leaves the newer one
  // active.
  if (m_active == id) m_active = 0;
}

bool MemoryDesktop::restack(WindowId id, StackPlace place, WindowId sibling) {
  std::lock_guard lock(m_mutex);
  if (!find(id)) return false;
  // Checked before the stack is touched, so a refused call changes nothing. With sibling equal to
  // id, the erase below would remove the very entry the insert looks for.
  if (place == StackPlace::kBehind && (!find(sibling) || sibling == id)) return false;
  erase_from_stack(id);
  switch (place) {
    case StackPlace::kTop: m_stack.push_back(id); break;
    case StackPlace::kBottom: m_stack.insert(m_stack.begin(), id); break;
    case StackPlace::kBehind:
      // The stack runs bottom to top, so inserting before the sibling puts the window directly
      // beneath it: with 1, 2, 3, placing 1 behind 3 gives 2, 1, 3.
      m_stack.insert(std::find(m_stack.begin(), m_stack.end(), sibling), id);
      break;
  }
  record(Kind::kRestacked, id);
  return true;
}

// Logs and queues a change even when the frame is the same as before; false means the id is
// unknown or one of our surfaces.
bool MemoryDesktop::move_foreign(WindowId id, const Rect& frame) {
  {
    std::lock_guard lock(m_mutex);
    Window* w = find(id);
    if (!w || !w->foreign) return false;
    w->program.frame = frame;
    record(Kind::kMoved, id, frame);
    program_changed_locked(Change::kChanged, id);
  }
  wake();
  return true;
}

bool MemoryDesktop::set_foreign_visible(WindowId id, bool visible) {
  {
    std::lock_guard lock(m_mutex);
    Window* w = find(id);
    if (!w || !w->foreign) return false;
    w->program.visible = visible;
    record(visible ? Kind::kShown : Kind::kHidden, id);
    program_changed_locked(Change::kChanged, id);
  }
  wake();
  return true;
}

bool MemoryDesktop::set_foreign_state(WindowId id, WindowState state) {
  {
    std::lock_guard lock(m_mutex);
    Window* w = find(id);
    if (!w || !w->foreign) return false;
    w->program.state = state;
    record(log_kind(state), id);
    // A minimized window cannot stay active. No other window is activated in its place, and no
    // ActivationChanged is queued.
    if (state == WindowState::kMinimized && m_active == id) m_active = 0;
    program_changed_locked(Change::kChanged, id);
  }
  wake();
  return true;
}

WindowId MemoryDesktop::create_surface(const SurfaceInfo& info) {
  std::lock_guard lock(m_mutex);
  // Surfaces and programs draw from one counter, which reset() leaves alone, so an id is not given
  // out twice.
  WindowId id = m_next_id++;
  Window w;
  w.surface.info = info;
  m_windows.emplace(id, std::move(w));
  m_stack.push_back(id);
  return id;
}

void MemoryDesktop::destroy_surface(WindowId id) {
  // Done before the surface is erased, so the picture can still include it, and before this method
  // takes the lock. The variable is read at each call, even for an id that turns out to be
  // unknown.
  if (const char* shot = std::getenv("OS2_SCREENSHOT"); shot && *shot) write_screen_image(shot);
  std::lock_guard lock(m_mutex);
  Window* w = find(id);
  if (!w || w->foreign) return;
  erase_from_stack(id);
  m_windows.erase(id);
  if (m_active == id) m_active = 0;
}

void MemoryDesktop::update_surface(WindowId id, const SurfaceInfo& info) {
  std::lock_guard lock(m_mutex);
  Window* w = find(id);
  if (!w || w->foreign) return;
  // A reference to the stored info: the differences must be logged before it is overwritten at the
  // end. A changed title, popup or sizeable flag is stored without a log entry.
  SurfaceInfo& old = w->surface.info;
  if (old.frame != info.frame) record(Kind::kMoved, id, info.frame);
  if (old.visible != info.visible) record(info.visible ? Kind::kShown : Kind::kHidden, id);
  if (old.state != info.state) record(log_kind(info.state), id);
  old = info;
}

void MemoryDesktop::surface_painted(WindowId id, const Rect& area) {
  std::lock_guard lock(m_mutex);
  Window* w = find(id);
  // Areas are kept one by one in painting order, neither merged nor clipped.
  if (w && !w->foreign) w->surface.paints.push_back(area);
}

// The buffer is made at the first request and kept until the frame's size differs; a mere move
// keeps the painted pixels. A replaced buffer lives on as long as a caller holds its shared
// pointer, and the new one starts out grey.
std::shared_ptr<gpi::PixelBuffer> MemoryDesktop::surface_pixels(WindowId id) {
  std::lock_guard lock(m_mutex);
  Window* w = find(id);
  if (!w || w->foreign) return nullptr;
  const Rect& f = w->surface.info.frame;
  auto& pixels = w->surface.pixels;
  // An empty frame gets no buffer, and one made earlier stays stored for when the size returns.
  if (f.cx <= 0 || f.cy <= 0) return nullptr;
  if (!pixels || pixels->width() != f.cx || pixels->height() != f.cy)
    pixels = std::make_shared<gpi::PixelBuffer>(f.cx, f.cy, gpi::rgb(0xcc, 0xcc, 0xcc));
  return pixels;
}

void MemoryDesktop::set_surface_icon(WindowId id, const gpi::ArgbImage& icon) {
  std::lock_guard lock(m_mutex);
  Window* w = find(id);
  if (w && !w->foreign) w->surface.icon = icon.valid() ? icon : gpi::ArgbImage{};
}

// Starts nothing: the path is noted and a made-up process id handed out. A test can pass that id
// to add_program to play the launched program's window.
std::optional<uint32_t> MemoryDesktop::launch(const std::string& path) {
  std::lock_guard lock(m_mutex);
  if (path.empty()) return std::nullopt;
  m_launched.push_back(path);
  m_log.push_back({Kind::kLaunched, 0, {}, path});
  return m_next_launch_pid++;
}

std::vector<Event> MemoryDesktop::take_events() {
  std::lock_guard lock(m_mutex);
  std::vector<Event> out;
  out.swap(m_events);
  return out;
}

void MemoryDesktop::set_wake_handler(std::function<void()> handler) {
  std::lock_guard lock(m_mutex);
  m_wake = std::move(handler);
}

// ---- Test control ------------------------------------------------------------

void MemoryDesktop::reset() {
  {
    std::lock_guard lock(m_mutex);
    // Pending input goes, but the layer may still list programs: changes
    // to programs stay, and the removals of those taken away follow.
    std::erase_if(m_events, [](const Event& e) { return !std::holds_alternative<ProgramChanged>(e); });
    // Built from m_program_order before it is cleared, and appended after the changes still
    // pending, so a program's kAdded comes before its kRemoved. Our own surfaces and the wake
    // handler survive the reset.
    std::vector<Event> removals(m_program_order.size());
    for (size_t i = 0; i < m_program_order.size(); ++i) {
      WindowId id = m_program_order[i];
      erase_from_stack(id);
      m_windows.erase(id);
      if (m_active == id) m_active = 0;
      removals[i] = ProgramChanged{Change::kRemoved, id};
    }
    m_events.insert(m_events.end(), removals.begin(), removals.end());
    m_program_order.clear();
    m_screen = {1024, 768};
    m_monitors.clear();
    m_fullscreen.clear();
    m_hit.stale = true;
    m_pointer = {};
    m_manual_clock = false;
    m_manual_now = 0;
    m_log.clear();
    m_launched.clear();
    m_drags.clear();
    m_own_drag = {};
  }
  wake();
}

void MemoryDesktop::set_screen_size(int32_t cx, int32_t cy) {
  std::lock_guard lock(m_mutex);
  m_screen = {cx, cy};
  // The grid's column count comes from the screen size; with an old grid, foreign_window_at could
  // index past its cells.
  m_hit.stale = true;
}

WindowId MemoryDesktop::add_program(const std::string& title, const Rect& frame, bool visible, WindowState state,
                                    uint32_t pid) {
  WindowId id;
  {
    std::lock_guard lock(m_mutex);
    id = m_next_id++;
    Window w;
    w.foreign = true;
    // A pid of 0 stands for none given, and the window's own id then serves, so such programs get
    // distinct process ids. The new window goes on top of the stack but is not activated.
    w.program = {id, pid ? pid : static_cast<uint32_t>(id), title, frame, visible, state};
    m_windows.emplace(id, std::move(w));
    m_program_order.push_back(id);
    m_stack.push_back(id);
    program_changed_locked(Change::kAdded, id);
  }
  wake();
  return id;
}

void MemoryDesktop::remove_program(WindowId id) {
  {
    std::lock_guard lock(m_mutex);
    Window* w = find(id);
    if (!w || !w->foreign) return;
    erase_from_stack(id);
    std::erase(m_program_order, id);
    m_windows.erase(id);
    if (m_active == id) m_active = 0;
    program_changed_locked(Change::kRemoved, id);
  }
  wake();
}

void MemoryDesktop::set_program_title(WindowId id, const std::string& title) {
  {
    std::lock_guard lock(m_mutex);
    Window* w = find(id);
    if (!w || !w->foreign) return;
    w->program.title = title;
    program_changed_locked(Change::kRetitled, id);
  }
  wake();
}

// Plays the user's side of an activation: the same change as activate(), but reported through
// events and not logged. A minimized window is not restored here.
void MemoryDesktop::user_activate(WindowId id) {
  {
    std::lock_guard lock(m_mutex);
    if (!find(id)) return;
    raise_locked(id);
    m_active = id;
    m_events.push_back(StackChanged{id});
    m_events.push_back(ActivationChanged{id});
  }
  wake();
}

void MemoryDesktop::user_close(WindowId surface) { push_event(CloseRequested{surface}); }

void MemoryDesktop::user_drop(WindowId surface, int32_t x, int32_t y, std::vector<std::string> paths) {
  push_event(FilesDropped{surface, x, y, std::move(paths)});
}

void MemoryDesktop::move_pointer(int32_t x, int32_t y) {
  {
    std::lock_guard lock(m_mutex);
    // The position is stored first, because both branches work from m_pointer.
    m_pointer.x = x;
    m_pointer.y = y;
    if (m_own_drag.id)
      own_drag_moved_locked();  // the drag holds the pointer
    else
      m_events.push_back(pointer_event(PointerEvent::Kind::kMove, 0));
  }
  wake();
}

void MemoryDesktop::press_button(Button button) {
  {
    std::lock_guard lock(m_mutex);
    // Set before the event is built, so its state shows the button as held, as PointerEvent
    // promises.
    m_pointer.buttons |= button;
    m_events.push_back(pointer_event(PointerEvent::Kind::kDown, button));
  }
  wake();
}

void MemoryDesktop::release_button(Button button) {
  {
    std::lock_guard lock(m_mutex);
    m_pointer.buttons &= ~static_cast<uint32_t>(button);
    // While a drag of ours runs, the release goes to the drag and no kUp is queued. The button bit
    // is cleared beforehand either way.
    if (m_own_drag.id)
      own_drag_released_locked();
    else
      m_events.push_back(pointer_event(PointerEvent::Kind::kUp, button));
  }
  wake();
}

void MemoryDesktop::set_modifiers(uint32_t modifiers) {
  std::lock_guard lock(m_mutex);
  // Queues no event; the next pointer event carries the new bits. type_key takes its own modifiers
  // and does not look at these.
  m_pointer.modifiers = modifiers;
}

void MemoryDesktop::type_key(uint32_t character, uint32_t virtual_key, uint32_t modifiers) {
  {
    std::lock_guard lock(m_mutex);
    uint64_t now = m_manual_clock ? m_manual_now : real_now_ms();
    // Press and release are queued under one lock with one time, so no other event comes between
    // them.
    m_events.push_back(KeyEvent{character, virtual_key, modifiers, false, now});
    m_events.push_back(KeyEvent{character, virtual_key, modifiers, true, now});
  }
  wake();
}

void MemoryDesktop::use_manual_clock(uint64_t start_ms) {
  {
    std::lock_guard lock(m_mutex);
    m_manual_clock = true;
    m_manual_now = start_ms;
  }
  // Queues waiting on a timer must look at the changed clock, though no event was queued.
  wake();
}

void MemoryDesktop::use_real_clock() {
  {
    std::lock_guard lock(m_mutex);
    m_manual_clock = false;
  }
  wake();
}

void MemoryDesktop::advance_clock(uint64_t ms) {
  {
    std::lock_guard lock(m_mutex);
    // Has no effect on now_ms() while the real clock runs, and use_manual_clock then overwrites
    // the sum with its own start.
    m_manual_now += ms;
  }
  wake();
}

bool MemoryDesktop::manual_clock() const {
  std::lock_guard lock(m_mutex);
  return m_manual_clock;
}

std::vector<MemoryDesktop::LogEntry> MemoryDesktop::log() const {
  std::lock_guard lock(m_mutex);
  return m_log;
}

void MemoryDesktop::clear_log() {
  std::lock_guard lock(m_mutex);
  m_log.clear();
}

std::vector<std::string> MemoryDesktop::launched() const {
  std::lock_guard lock(m_mutex);
  return m_launched;
}

std::optional<MemoryDesktop::SurfaceRecord> MemoryDesktop::surface(WindowId id) const {
  std::lock_guard lock(m_mutex);
  const Window* w = find(id);
  if (!w || w->foreign) return std::nullopt;
  // A copy of the record, but its pixel buffer is shared with the live surface, so later painting
  // shows through it.
  return w->surface;
}

std::vector<WindowId> MemoryDesktop::surfaces() const {
  std::lock_guard lock(m_mutex);
  std::vector<WindowId> out;
  // The ids come in the order m_windows keeps them, not in stacking order; use stacking() for
  // that.
  for (const auto& [id, w] : m_windows)
    if (!w.foreign) out.push_back(id);
  return out;
}

// ---- Inner helpers -------------------------------------------------------------

void MemoryDesktop::push_event(Event event) {
  {
    std::lock_guard lock(m_mutex);
    m_events.push_back(std::move(event));
  }
  wake();
}

// The caller holds m_mutex and calls wake() after letting go of it. The grid is marked stale for
// every kind of change, a new title included.
void MemoryDesktop::program_changed_locked(ProgramChanged::Kind kind, WindowId id) {
  m_events.emplace_back(std::in_place_type<ProgramChanged>, ProgramChanged{kind, id});
  m_hit.stale = true;
}

void MemoryDesktop::build_hit_grid() const {
  // Rounded up, so a partly filled last cell counts: a width of 1000 gives 1063 / 64 = 16 columns.
  const int32_t columns = (m_screen.cx + kHitCell - 1) / kHitCell;
  const int32_t rows = (m_screen.cy + kHitCell - 1) / kHitCell;
  m_hit.columns = columns;
  m_hit.rows = rows;
  m_hit.cells.assign(static_cast<size_t>(columns) * rows, {});
  // Walks from the top down, which gives each cell the top-first order that foreign_window_at
  // relies on.
  for (auto it = m_stack.rbegin(); it != m_stack.rend(); ++it) {
    const Window& w = m_windows.at(*it);
    if (!w.foreign || !shows(w.program)) continue;
    const Rect& f = w.program.frame;
    if (f.cx <= 0 || f.cy <= 0) continue;
    // The cells the frame overlaps, clipped to the screen.
    int32_t left = std::max(f.x, 0) / kHitCell, bottom = std::max(f.y, 0) / kHitCell;
    // The sum is 64 bits wide so that a huge frame cannot overflow. The -1 gives the last pixel
    // inside: x 0 and cx 64 end in column 63 / 64 = 0. A frame wholly left of the screen, x -100
    // and cx 50, gives -51 / 64 = 0 and lands in column 0, where the frame test in
    // foreign_window_at rejects it.
    int32_t right = std::min<int64_t>(int64_t{f.x} + f.cx - 1, m_screen.cx - 1) / kHitCell;
    int32_t top = std::min<int64_t>(int64_t{f.y} + f.cy - 1, m_screen.cy - 1) / kHitCell;
    for (int32_t row = bottom; row <= top; ++row)
      for (int32_t column = left; column <= right; ++column) m_hit.cells[row * columns + column].push_back(*it);
  }
  m_hit.stale = false;
}

void MemoryDesktop::record(LogEntry::Kind kind, WindowId id, const Rect& frame) {
  m_log.push_back({kind, id, frame, {}});
}

// The id must be a known window: an unknown one would enter the stack and make at() throw in the
// walks over it. Callers check with find() first.
void MemoryDesktop::raise_locked(WindowId id) {
  erase_from_stack(id);
  m_stack.push_back(id);
}

void MemoryDesktop::erase_from_stack(WindowId id) {
  std::erase(m_stack, id);
  // Every restack passes here; our surfaces do not change the grid.
  if (const Window* w = find(id); w && w->foreign) m_hit.stale = true;
}

PointerEvent MemoryDesktop::pointer_event(PointerEvent::Kind kind, uint32_t button) {
  // Copies m_pointer as it stands, so callers update it before they call, with m_mutex held.
  return PointerEvent{kind, button, m_pointer, m_manual_clock ? m_manual_now : real_now_ms()};
}

// Needs m_mutex held, and the pointer is to be used only under that same lock, since another
// thread may erase the window afterwards.
MemoryDesktop::Window* MemoryDesktop::find(WindowId id) {
  auto it = m_windows.find(id);
  return it == m_windows.end() ? nullptr : &it->second;
}

const MemoryDesktop::Window* MemoryDesktop::find(WindowId id) const {
  auto it = m_windows.find(id);
  return it == m_windows.end() ? nullptr : &it->second;
}

// Takes m_mutex itself, so callers leave their locked block first. The handler is copied out and
// run unlocked, so it can call take_events() or now_ms() at once.
void MemoryDesktop::wake() {
  std::function<void()> handler;
  {
    std::lock_guard lock(m_mutex);
    handler = m_wake;
  }
  if (handler) handler();
}

}  // namespace os2::desktop
