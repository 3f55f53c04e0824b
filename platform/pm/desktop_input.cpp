// See desktop_input.h.
#include "pm/desktop_input.h"

#include <cstdlib>
#include <deque>
#include <mutex>

#include "desktop/desktop.h"
#include "pm/activation.h"
#include "pm/hooks.h"
#include "pm/messages.h"
#include "pm/placement.h"
#include "pm/switch_list.h"
#include "pm/window_manager.h"
#include "pm/window_tree.h"

namespace os2::pm {

namespace {

std::recursive_mutex g_input_mutex;  // one thread delivers desktop events at a time
thread_local bool t_delivering = false;  // a hook or handler pumping again must not re-enter

// Events taken from the Desktop and not yet delivered. The switch list
// hears of other programs' changes as they are taken (under this lock), so
// a query sees them before any queue pumps.
std::mutex g_taken_mutex;
std::deque<desktop::Event> g_taken;
HWND g_button_down[3] = {0, 0, 0};

// The last press of each button, to tell a double click: a second press on
// the same window, near the first and soon enough. A third press starts a
// new pair.
struct Press {
  HWND target = 0;
  uint64_t time = 0;
  LONG x = 0, y = 0;
  bool was_double = false;
};
Press g_last_press[3];

// A function-local static: the drag code installs the handler from its
// own static initialiser, which may run before this file's.
DropHandler& drop_handler() {
  static DropHandler handler;
  return handler;
}
DragHandler& drag_handler() {
  static DragHandler handler;
  return handler;
}

void deliver_drag(const desktop::Event& e) {
  if (const DragHandler& handler = drag_handler()) handler(e);  // pump_desktop_events holds g_input_mutex
}

// The window under a desktop point: our deepest visible window, another
// program's frame, or the desktop.
HWND window_at(LONG x, LONG y) {
  POINTL p{x, y};
  HWND hwnd = WinWindowFromPoint(HWND_DESKTOP, &p, TRUE);
  return hwnd ? hwnd : HWND_DESKTOP;
}

int button_index(uint32_t button) { return button == desktop::kButton1 ? 0 : button == desktop::kButton2 ? 1 : 2; }

bool second_press(const Press& last, HWND target, const desktop::PointerEvent& e) {
  auto near = [](LONG a, LONG b, LONG room) { return std::abs(a - b) <= room / 2; };
  return last.target == target && !last.was_double &&
         e.time - last.time <= static_cast<uint64_t>(WinQuerySysValue(HWND_DESKTOP, SV_DBLCLKTIME)) &&
         near(e.state.x, last.x, WinQuerySysValue(HWND_DESKTOP, SV_CXDBLCLK)) &&
         near(e.state.y, last.y, WinQuerySysValue(HWND_DESKTOP, SV_CYDBLCLK));
}

// WM_BUTTONnDOWN, or WM_BUTTONnDBLCLK for the second press of a double
// click (the up that follows is a plain WM_BUTTONnUP).
ULONG press_msg(HWND target, const desktop::PointerEvent& e) {
  Press& last = g_last_press[button_index(e.button)];
  bool twice = second_press(last, target, e);
  last = {target, e.time, e.state.x, e.state.y, twice};
  ULONG down = WM_BUTTON1DOWN + 3 * button_index(e.button);
  return twice ? down + 2 : down;
}

ULONG pointer_msg(HWND target, const desktop::PointerEvent& e) {
  using Kind = desktop::PointerEvent::Kind;
  if (e.kind == Kind::kMove) return WM_MOUSEMOVE;
  if (e.kind == Kind::kDown) return press_msg(target, e);
  return WM_BUTTON1UP + 3 * button_index(e.button);
}

// The context-menu request that follows a button-2 click (or Shift+F10):
// mp1 the pointer in window coordinates, mp2 high word 1 from the keyboard.
void post_context_menu(QMSG q, MessageQueue& queue, bool from_keyboard) {
  q.msg = WM_CONTEXTMENU;
  q.mp2 = MPFROM2SHORT(0, from_keyboard ? 1 : 0);
  queue.post(q);
}

void deliver_pointer(const desktop::PointerEvent& e) {
  HWND target = window_at(e.state.x, e.state.y);
  WindowPtr ours = wm().find_ours(target);
  POINTL local{e.state.x, e.state.y};
  if (ours) {
    std::lock_guard guard(wm().lock());
    POINTL origin = window_origin_on_desktop(target);
    local.x -= origin.x, local.y -= origin.y;
  }
  QMSG q{};
  q.hwnd = target;
  q.msg = pointer_msg(target, e);
  q.mp1 = MPFROM2SHORT(local.x, local.y);
  q.mp2 = MPFROM2SHORT(0, keyboard_flags(e.state.modifiers));
  q.time = static_cast<ULONG>(e.time);
  q.ptl = {e.state.x, e.state.y};
  QueuePtr queue = ours ? wm().queue_of(target) : nullptr;
  if (call_input_hooks(q, queue ? queue->handle() : 0) || !queue) return;
  queue->post(q);
  if (e.kind == desktop::PointerEvent::Kind::kMove) return;
  HWND& down = g_button_down[button_index(e.button)];
  if (e.kind == desktop::PointerEvent::Kind::kDown) {
    down = target;
  } else if (down == target) {
    // Up where the button went down: the click follows the up.
    q.msg = WM_BUTTON1CLICK + 3 * button_index(e.button);
    queue->post(q);
    down = 0;
    if (e.button == desktop::kButton2) post_context_menu(q, *queue, false);
  }
}

void deliver_key(const desktop::KeyEvent& e) {
  HWND focus = WinQueryFocus(HWND_DESKTOP);
  USHORT fs = keyboard_flags(e.modifiers) | (e.character ? KC_CHAR : 0) | (e.virtual_key ? KC_VIRTUALKEY : 0) |
              (e.key_up ? KC_KEYUP : 0);
  QMSG q{};
  q.hwnd = focus;
  q.msg = WM_CHAR;
  q.mp1 = MPFROMSH2CH(fs, 1, 0);
  q.mp2 = MPFROM2SHORT(e.character, e.virtual_key);
  q.time = static_cast<ULONG>(e.time);
  auto pointer = desktop::desktop().pointer();
  q.ptl = {pointer.x, pointer.y};
  QueuePtr queue = focus ? wm().queue_of(focus) : nullptr;
  if (call_input_hooks(q, queue ? queue->handle() : 0) || !queue) return;
  queue->post(q);
  constexpr USHORT kF10 = 0x29;
  if (e.virtual_key == kF10 && (fs & KC_SHIFT) && !e.key_up) {
    POINTL at{pointer.x, pointer.y};
    WinMapWindowPoints(HWND_DESKTOP, focus, &at, 1);
    q.mp1 = MPFROM2SHORT(at.x, at.y);
    post_context_menu(q, *queue, true);
  }
}

void deliver_stack_change(desktop::WindowId id) {
  HWND hwnd = wm().hwnd_for_desktop_id(id);
  if (!hwnd) hwnd = wm().foreign_hwnd(id);
  if (!hwnd) return;
  if (!wm().find_ours(hwnd)) {
    report_foreign_restack(hwnd);
    return;
  }
  SWP pair[2]{};
  query_window_pos(hwnd, pair[0]);
  pair[1] = pair[0];
  pair[0].fl = SWP_ZORDER;
  send_message(hwnd, WM_WINDOWPOSCHANGED, pair, MPFROMLONG(SWP_ZORDER));
}

void deliver_close(desktop::WindowId id) {
  HWND hwnd = wm().hwnd_for_desktop_id(id);
  WindowPtr w = wm().find_ours(hwnd);
  if (!w) return;
  if (w->is_frame)
    post_message(hwnd, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_OTHER, TRUE));
  else
    post_message(hwnd, WM_CLOSE, nullptr, nullptr);
}

void deliver_drop(const desktop::FilesDropped& e) {
  HWND target = window_at(e.x, e.y);
  const DropHandler& handler = drop_handler();  // pump_desktop_events holds g_input_mutex
  if (!wm().find_ours(target) || !handler) return;
  POINTL origin;
  {
    std::lock_guard guard(wm().lock());
    origin = window_origin_on_desktop(target);
  }
  handler(target, POINTL{e.x - origin.x, e.y - origin.y}, e.paths);
}

// The window manager moved, sized, minimized or restored one of our
// frames: PM places the window to match, with the messages that brings.
void deliver_surface_moved(const desktop::SurfaceMoved& e) {
  HWND hwnd = wm().hwnd_for_desktop_id(e.surface);
  WindowPtr w = wm().find_ours(hwnd);
  if (!w || (w->style & WS_MINIMIZED)) return;
  set_window_pos(hwnd, 0, e.frame.x, e.frame.y, e.frame.cx, e.frame.cy, SWP_MOVE | SWP_SIZE);
}

void deliver_surface_state(const desktop::SurfaceStateChanged& e) {
  HWND hwnd = wm().hwnd_for_desktop_id(e.surface);
  if (!wm().find_ours(hwnd)) return;
  ULONG fl = e.state == desktop::WindowState::kMinimized   ? SWP_MINIMIZE
             : e.state == desktop::WindowState::kMaximized ? SWP_MAXIMIZE
                                                           : SWP_RESTORE;
  set_window_pos(hwnd, 0, 0, 0, 0, 0, fl);
}

// The display is gone: every message loop ends as after a WM_QUIT.
void deliver_desktop_lost() {
  for (const QueuePtr& q : wm().queues()) {
    QMSG quit{};
    quit.msg = WM_QUIT;
    q->post(quit);
  }
}

struct Deliver {
  void operator()(const desktop::PointerEvent& e) const { deliver_pointer(e); }
  void operator()(const desktop::KeyEvent& e) const { deliver_key(e); }
  void operator()(const desktop::StackChanged& e) const { deliver_stack_change(e.id); }
  void operator()(const desktop::ActivationChanged& e) const { desktop_activation_changed(e.id); }
  void operator()(const desktop::CloseRequested& e) const { deliver_close(e.surface); }
  void operator()(const desktop::FilesDropped& e) const { deliver_drop(e); }
  void operator()(const desktop::ProgramChanged&) const {}
  void operator()(const desktop::SurfaceMoved& e) const { deliver_surface_moved(e); }
  void operator()(const desktop::SurfaceStateChanged& e) const { deliver_surface_state(e); }
  void operator()(const desktop::DesktopLost&) const { deliver_desktop_lost(); }
  void operator()(const desktop::DragOver& e) const { deliver_drag(e); }
  void operator()(const desktop::DragLeft& e) const { deliver_drag(e); }
  void operator()(const desktop::DragDropped& e) const { deliver_drag(e); }
  void operator()(const desktop::DragFinished& e) const { deliver_drag(e); }
};

std::optional<desktop::Event> next_taken() {
  std::lock_guard lock(g_taken_mutex);
  if (g_taken.empty()) return std::nullopt;
  desktop::Event event = std::move(g_taken.front());
  g_taken.pop_front();
  return event;
}

}  // namespace

USHORT keyboard_flags(uint32_t m) {
  return static_cast<USHORT>((m & desktop::kShift ? KC_SHIFT : 0) | (m & desktop::kCtrl ? KC_CTRL : 0) |
                             (m & desktop::kAlt ? KC_ALT : 0));
}

void pump_desktop_events() {
  if (t_delivering) return;
  std::unique_lock lock(g_input_mutex, std::try_to_lock);
  if (!lock.owns_lock()) return;  // another thread is delivering them
  t_delivering = true;
  take_desktop_events();
  while (auto event = next_taken()) std::visit(Deliver{}, *event);
  t_delivering = false;
}

void take_desktop_events() {
  std::lock_guard lock(g_taken_mutex);
  auto events = desktop::desktop().take_events();
  update_foreign_entries(events);
  for (auto& event : events) g_taken.push_back(std::move(event));
}

void set_drop_handler(DropHandler handler) {
  std::lock_guard lock(g_input_mutex);
  drop_handler() = std::move(handler);
}

void set_drag_handler(DragHandler handler) {
  std::lock_guard lock(g_input_mutex);
  drag_handler() = std::move(handler);
}

}  // namespace os2::pm
