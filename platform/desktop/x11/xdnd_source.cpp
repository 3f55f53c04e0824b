// See xdnd_source.h.
#include "desktop/x11/xdnd_source.h"

#include "desktop/x11/uri_list.h"
#include "desktop/x11/x_properties.h"

namespace os2::desktop::x11 {

namespace {
constexpr unsigned int kButtonMasks = Button1Mask | Button2Mask | Button3Mask;
constexpr unsigned int kGrabMask = ButtonMotionMask | PointerMotionMask | ButtonReleaseMask;
}  // namespace

XdndSource::XdndSource(Display* display, std::function<void(Event)> push)
    : m_display(display), m_push(std::move(push)), m_atoms(display), m_server(display, m_atoms) {}

XdndSource::~XdndSource() {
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
  if (m_window == None)
    m_window = XCreateWindow(m_display, root, -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent, 0, nullptr);
  m_server.clear();
  m_types.clear();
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
  m_drag.id = m_next_id++;
  moved(x, y, CurrentTime);
  return m_drag.id;
}

bool XdndSource::handle(const XEvent& event) {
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
    case ClientMessage: {
      const XClientMessageEvent& e = event.xclient;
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
    if (m_drag.target != None) send(m_atoms.leave, 0, 0, 0, 0);
    m_drag.target = target;
    m_drag.version = version;
    m_drag.accepted = m_drag.awaiting_status = m_drag.position_due = false;
    if (target == None) return;
    add_event_mask(m_display, target, StructureNotifyMask);  // to notice it vanishing
    long types[3] = {None, None, None};
    for (size_t i = 0; i < m_types.size() && i < 3; ++i) types[i] = static_cast<long>(m_types[i]);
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
  send(m_atoms.position, 0, (static_cast<long>(m_drag.x) << 16) | (m_drag.y & 0xffff),
       static_cast<long>(m_drag.time), static_cast<long>(m_atoms.action_copy));
}

void XdndSource::on_status(const XClientMessageEvent& e) {
  m_drag.awaiting_status = false;
  m_drag.accepted = e.data.l[1] & 1;
  if (m_drag.dropped) return;
  if (m_drag.position_due) send_position();
}

void XdndSource::released(Time time) {
  XUngrabPointer(m_display, time);
  if (m_drag.target == None || !m_drag.accepted) {
    if (m_drag.target != None) send(m_atoms.leave, 0, 0, 0, 0);
    end(false);
    return;
  }
  m_drag.dropped = true;
  send(m_atoms.drop, 0, static_cast<long>(time), 0, 0);
}

void XdndSource::end(bool taken) {
  XUngrabPointer(m_display, CurrentTime);
  XFlush(m_display);
  m_push(DragFinished{m_drag.id, taken});
  m_drag = Drag{};
}

void XdndSource::send(Atom type, long l1, long l2, long l3, long l4) {
  send_xdnd(m_display, m_drag.target, type, m_window, l1, l2, l3, l4);
}

}  // namespace os2::desktop::x11
