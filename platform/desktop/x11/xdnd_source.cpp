// See xdnd_source.h.
#include "desktop/x11/xdnd_source.h"

#include <X11/keysym.h>

#include <cstdio>

#include "desktop/uri_list.h"
#include "desktop/x11/x_properties.h"

namespace os2::desktop::x11 {

namespace {
// Runs one outgoing drag at a time as a state machine fed by X events. begin() grabs the pointer,
// offers the data and reports the first position; handle() then turns motion, button, key and
// client message events into calls that update m_drag and write to the target. Every way out
// passes through end(), which reports the result and resets m_drag. After a drop, a timer thread
// guards the wait for the target; it shares only the mutex-protected timer fields and reports back
// through an X message, so m_drag stays with the callers that hold the connection.
constexpr unsigned int kButtonMasks = Button1Mask | Button2Mask | Button3Mask;
constexpr unsigned int kGrabMask = ButtonMotionMask | PointerMotionMask | ButtonReleaseMask;

// A client message carries 32-bit values.
long wire_id(uint64_t drag) { return static_cast<long>(drag & 0xffffffffu); }
}  // namespace

// m_server is given m_atoms by reference, so m_atoms has to stay declared before it in the class.
XdndSource::XdndSource(Display* display, std::function<void(Event)> push)
    : m_display(display), m_push(std::move(push)), m_atoms(display), m_server(display, m_atoms),
      m_display_name(DisplayString(display)), m_give_up(XInternAtom(display, "_QV_XDND_GIVE_UP", False)) {}

XdndSource::~XdndSource() {
  {
    // The flag is set under the mutex so that the timer thread can't check it, miss the
    // notification and then sleep on. The join comes before the window is destroyed because that
    // thread may still be sending to it.
    std::lock_guard lock(m_timer_mutex);
    m_timer_quit = true;
  }
  m_timer_cv.notify_all();
  if (m_timer.joinable()) m_timer.join();
  if (m_window != None) XDestroyWindow(m_display, m_window);
}

uint64_t XdndSource::begin(const DragContent& content) {
  if (m_drag.id != 0 || (content.items.empty() && content.paths.empty())) return 0;
  Window root = DefaultRootWindow(m_display), child = None, over = None;
  int x = 0, y = 0, wx = 0, wy = 0;
  unsigned int mask = 0;
  if (!XQueryPointer(m_display, root, &over, &child, &x, &y, &wx, &wy, &mask) || !(mask & kButtonMasks)) return 0;
  // The pointer is ours until the button goes up: the grab replaces the
  // press's own grab on the surface.
  if (XGrabPointer(m_display, root, False, kGrabMask, GrabModeAsync, GrabModeAsync, None, None, CurrentTime) !=
      GrabSuccess)
    return 0;
  // Esc cancels; another program holding the keyboard only costs that.
  m_keyboard_grabbed =
      XGrabKeyboard(m_display, root, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
  // The window is made once and kept for later drags, so a late message meant for an earlier drag
  // can still arrive on it.
  if (m_window == None)
    m_window = XCreateWindow(m_display, root, -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent, 0, nullptr);
  m_server.clear();
  m_types.clear();
  // The order of m_types is the order of preference the target sees in XdndEnter.
  if (!content.items.empty()) {
    m_server.offer(m_atoms.drag_items, content.items);
    m_types.push_back(m_atoms.drag_items);
  }
  if (!content.paths.empty()) {
    m_server.offer(m_atoms.uri_list, make_uri_list(content.paths));
    m_types.push_back(m_atoms.uri_list);
  }
  XSetSelectionOwner(m_display, m_atoms.selection, m_window, CurrentTime);
  m_drag = Drag{};
  // The id has to be set before moved(), which may already send XdndEnter and XdndPosition to a
  // window under the pointer.
  m_drag.id = m_next_id++;
  moved(x, y, CurrentTime);
  return m_drag.id;
}

bool XdndSource::handle(const XEvent& event) {
  // Data requests are served before the drag is checked, since a transfer in pieces can go on
  // after end() has reset m_drag.
  if (m_server.handle(event)) return true;
  if (m_drag.id == 0) return false;
  switch (event.type) {
    case MotionNotify:
      // A motion with no button held: the button went up before the grab
      // could see it.
      if (m_drag.dropped) return true;
      if (event.xmotion.state & kButtonMasks)
        moved(event.xmotion.x_root, event.xmotion.y_root, event.xmotion.time);
      else
        released(event.xmotion.time);
      return true;
    case ButtonRelease:
      if (!m_drag.dropped) released(event.xbutton.time);
      return true;
    case KeyPress:
    case KeyRelease:
      // The keyboard is ours until the button goes up; only Esc counts.
      if (!m_keyboard_grabbed) return false;
      // Index 0 looks up the key without modifiers. Esc can't cancel after the drop, because
      // released() has cleared m_keyboard_grabbed by then.
      if (event.type == KeyPress && XLookupKeysym(const_cast<XKeyEvent*>(&event.xkey), 0) == XK_Escape) cancel();
      return true;
    case ClientMessage: {
      const XClientMessageEvent& e = event.xclient;
      if (e.window == m_window && e.message_type == m_give_up) {
        // The id tells a late message from a current one: if the wait for drag 1 ran out just as
        // it finished, its message must not end drag 2.
        if (m_drag.dropped && e.data.l[0] == wire_id(m_drag.id)) end(false);
        return true;
      }
      // Answers from a window the pointer has already left are not taken for the current target's.
      if (e.window != m_window || e.format != 32 || static_cast<Window>(e.data.l[0]) != m_drag.target) return false;
      if (e.message_type == m_atoms.status) on_status(e);
      else if (e.message_type == m_atoms.finished && m_drag.dropped) end(e.data.l[1] & 1);
      else return false;
      return true;
    }
    case DestroyNotify:
      // Others may watch the same window (it may be one of our surfaces).
      if (m_drag.target == None || event.xdestroywindow.window != m_drag.target) return false;
      if (m_drag.dropped) {
        end(false);
      } else {
        m_drag.target = None;
        m_drag.accepted = m_drag.awaiting_status = false;
      }
      return false;
    default:
      return false;
  }
}

void XdndSource::moved(int x_root, int y_root, Time time) {
  m_drag.x = x_root;
  m_drag.y = y_root;
  m_drag.time = time;
  long version = 0;
  Window target = find_xdnd_target(m_display, m_atoms, x_root, y_root, &version);
  if (target != m_drag.target) {
    // send() writes to m_drag.target, so the leave must go out before the new target is stored.
    if (m_drag.target != None) send(m_atoms.leave, 0, 0, 0, 0);
    m_drag.target = target;
    m_drag.version = version;
    m_drag.accepted = m_drag.awaiting_status = m_drag.position_due = false;
    if (target == None) return;
    add_event_mask(m_display, target, StructureNotifyMask);  // to notice it vanishing
    long types[3] = {None, None, None};
    for (size_t i = 0; i < m_types.size() && i < 3; ++i) types[i] = static_cast<long>(m_types[i]);
    // The version sits in the top byte, so 5 gives 0x05000000. Bit 0 would announce more than
    // three types; begin() offers two at most.
    send(m_atoms.enter, (version << 24) | (m_types.size() > 3 ? 1 : 0), types[0], types[1], types[2]);
  }
  if (target == None) return;
  if (m_drag.awaiting_status)
    m_drag.position_due = true;  // the target answers one position at a time
  else
    send_position();
}

void XdndSource::send_position() {
  m_drag.awaiting_status = true;
  m_drag.position_due = false;
  // x fills the high 16 bits and y the low ones: 300, 200 becomes 0x012c00c8. The mask keeps a
  // negative y from overwriting x.
  send(m_atoms.position, 0, (static_cast<long>(m_drag.x) << 16) | (m_drag.y & 0xffff),
       static_cast<long>(m_drag.time), static_cast<long>(m_atoms.action_copy));
}

void XdndSource::on_status(const XClientMessageEvent& e) {
  m_drag.awaiting_status = false;
  m_drag.accepted = e.data.l[1] & 1;
  if (m_drag.dropped) return;
  // Only the newest pointer position is sent; those passed over while waiting are dropped.
  if (m_drag.position_due) send_position();
}

void XdndSource::released(Time time) {
  // The grabs end here rather than in end(), so the user has pointer and keyboard back while the
  // target still works on the drop.
  XUngrabPointer(m_display, time);
  if (m_keyboard_grabbed) XUngrabKeyboard(m_display, time);
  m_keyboard_grabbed = false;
  if (m_drag.target == None || !m_drag.accepted) {
    if (m_drag.target != None) send(m_atoms.leave, 0, 0, 0, 0);
    end(false);
    return;
  }
  m_drag.dropped = true;
  send(m_atoms.drop, 0, static_cast<long>(time), 0, 0);
  arm_timer(m_drag.id);
}

void XdndSource::cancel() {
  if (m_drag.target != None) send(m_atoms.leave, 0, 0, 0, 0);
  end(false);
}

void XdndSource::end(bool taken) {
  disarm_timer();
  XUngrabPointer(m_display, CurrentTime);
  if (m_keyboard_grabbed) XUngrabKeyboard(m_display, CurrentTime);
  m_keyboard_grabbed = false;
  XFlush(m_display);
  // The event needs the id, so m_drag is reset after it. The offered data stays in m_server until
  // the next begin().
  m_push(DragFinished{m_drag.id, taken});
  m_drag = Drag{};
}

void XdndSource::send(Atom type, long l1, long l2, long l3, long l4) {
  send_xdnd(m_display, m_drag.target, type, m_window, l1, l2, l3, l4);
}

void XdndSource::arm_timer(uint64_t drag) {
  {
    std::lock_guard lock(m_timer_mutex);
    m_timed_drag = drag;
    m_deadline = std::chrono::steady_clock::now() + m_finish_wait;
    // The thread starts with the first drop and serves later ones too. It blocks on the mutex
    // until the deadline is in place.
    if (!m_timer.joinable()) m_timer = std::thread([this] { run_timer(); });
  }
  m_timer_cv.notify_all();
}

void XdndSource::disarm_timer() {
  {
    std::lock_guard lock(m_timer_mutex);
    m_timed_drag = 0;
  }
  m_timer_cv.notify_all();
}

void XdndSource::run_timer() {
  std::unique_lock lock(m_timer_mutex);
  while (!m_timer_quit) {
    if (m_timed_drag == 0) {
      m_timer_cv.wait(lock);
      continue;
    }
    uint64_t drag = m_timed_drag;
    // True means the wait was called off or replaced by another drag's, so the loop looks at the
    // state afresh; false means the time ran out.
    if (m_timer_cv.wait_until(lock, m_deadline, [&] { return m_timer_quit || m_timed_drag != drag; })) continue;
    m_timed_drag = 0;
    // Connecting to the server can take time, and holding the mutex meanwhile would block
    // arm_timer() and disarm_timer().
    lock.unlock();
    send_give_up(drag);
    lock.lock();
  }
}

void XdndSource::send_give_up(uint64_t drag) {
  Display* own = XOpenDisplay(m_display_name.c_str());
  if (!own) {
    std::fprintf(stderr, "XDND source: no connection to give up a drop that was never finished\n");
    return;
  }
  // The drag id travels in the sender's place, l[0], where handle() compares it.
  send_xdnd(own, m_window, m_give_up, static_cast<Window>(wire_id(drag)), 0, 0, 0, 0);
  XCloseDisplay(own);
}

}  // namespace os2::desktop::x11
