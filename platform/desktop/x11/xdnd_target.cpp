// See xdnd_target.h.
#include "desktop/x11/xdnd_target.h"

#include <X11/Xatom.h>

#include <algorithm>

#include "desktop/x11/uri_list.h"
#include "desktop/x11/x_properties.h"

namespace os2::desktop::x11 {

namespace {
constexpr long kVersion = 5;
}

XdndTarget::XdndTarget(Display* display, Host host) : m_display(display), m_host(std::move(host)) {
  const char* names[] = {"XdndAware",    "XdndEnter",    "XdndPosition",    "XdndStatus", "XdndLeave",
                         "XdndDrop",     "XdndFinished", "XdndSelection",   "XdndTypeList", "XdndActionCopy",
                         "text/uri-list", "INCR",        "_QV_XDND_DATA"};
  Atom* fields[] = {&m_atoms.aware,    &m_atoms.enter,     &m_atoms.position,  &m_atoms.status, &m_atoms.leave,
                    &m_atoms.drop,     &m_atoms.finished,  &m_atoms.selection, &m_atoms.type_list,
                    &m_atoms.action_copy, &m_atoms.uri_list, &m_atoms.incr,    &m_atoms.property};
  constexpr int n = sizeof(names) / sizeof(names[0]);
  Atom atoms[n];
  XInternAtoms(display, const_cast<char**>(names), n, False, atoms);
  for (int i = 0; i < n; ++i) *fields[i] = atoms[i];
}

void XdndTarget::make_aware(Window window) {
  long version = kVersion;
  XChangeProperty(m_display, window, m_atoms.aware, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&version), 1);
  // The list may arrive in pieces (INCR), announced on our window.
  add_event_mask(m_display, window, PropertyChangeMask);
}

bool XdndTarget::handle(const XEvent& event) {
  switch (event.type) {
    case ClientMessage: {
      const XClientMessageEvent& e = event.xclient;
      if (e.format != 32) return false;
      if (e.message_type == m_atoms.enter) {
        on_enter(e);
      } else if (e.message_type == m_atoms.position) {
        on_position(e);
      } else if (e.message_type == m_atoms.leave) {
        if (static_cast<Window>(e.data.l[0]) == m_drag.source && m_drag.phase == Phase::kOver) m_drag = Drag{};
      } else if (e.message_type == m_atoms.drop) {
        on_drop(e);
      } else {
        return false;
      }
      return true;
    }
    case SelectionNotify:
      if (event.xselection.selection != m_atoms.selection || event.xselection.requestor != m_drag.target) return false;
      on_selection(event.xselection);
      return true;
    case PropertyNotify:
      if (m_drag.phase != Phase::kIncremental || event.xproperty.window != m_drag.target ||
          event.xproperty.atom != m_atoms.property)
        return false;
      on_property(event.xproperty);
      return true;
    case DestroyNotify:
      // The source went away mid-drag: forget the drag, tell nobody.
      if (m_drag.source == None || event.xdestroywindow.window != m_drag.source) return false;
      m_drag = Drag{};
      return true;
    default:
      return false;
  }
}

void XdndTarget::on_enter(const XClientMessageEvent& e) {
  long version = (e.data.l[1] >> 24) & 0xff;
  if (version < 3 || !m_host.surface_of(e.window)) return;  // the property change of v3+ we rely on
  Drag drag;
  drag.source = static_cast<Window>(e.data.l[0]);
  drag.target = e.window;
  std::vector<unsigned long> types;
  if (e.data.l[1] & 1)
    types = read_cardinals(m_display, drag.source, m_atoms.type_list, XA_ATOM).value_or(std::vector<unsigned long>{});
  else
    types = {static_cast<unsigned long>(e.data.l[2]), static_cast<unsigned long>(e.data.l[3]),
             static_cast<unsigned long>(e.data.l[4])};
  drag.offers_uri_list = std::find(types.begin(), types.end(), m_atoms.uri_list) != types.end();
  add_event_mask(m_display, drag.source, StructureNotifyMask);  // to notice it vanishing
  m_drag = std::move(drag);
}

void XdndTarget::on_position(const XClientMessageEvent& e) {
  Window source = static_cast<Window>(e.data.l[0]);
  if (source != m_drag.source || e.window != m_drag.target || m_drag.phase != Phase::kOver) return;
  m_drag.x_root = static_cast<int>((e.data.l[2] >> 16) & 0xffff);
  m_drag.y_root = static_cast<int>(e.data.l[2] & 0xffff);
  bool accept = m_drag.offers_uri_list;
  // Bit 1: send positions again as the pointer moves (the empty rectangle
  // in l[2] and l[3] asks for every one).
  send(source, m_atoms.status, (accept ? 1 : 0) | 2, 0, 0, accept ? static_cast<long>(m_atoms.action_copy) : None);
}

void XdndTarget::on_drop(const XClientMessageEvent& e) {
  Window source = static_cast<Window>(e.data.l[0]);
  if (source != m_drag.source || e.window != m_drag.target || m_drag.phase != Phase::kOver) return;
  if (!m_drag.offers_uri_list) {
    finish(false);
    return;
  }
  m_drag.phase = Phase::kConverting;
  XDeleteProperty(m_display, m_drag.target, m_atoms.property);
  XConvertSelection(m_display, m_atoms.selection, m_atoms.uri_list, m_atoms.property, m_drag.target,
                    static_cast<Time>(e.data.l[2]));
  XFlush(m_display);
}

void XdndTarget::on_selection(const XSelectionEvent& e) {
  if (m_drag.phase != Phase::kConverting) return;
  if (e.property == None) {
    finish(false);
    return;
  }
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(m_display, m_drag.target, m_atoms.property, 0, 0, False, AnyPropertyType, &type, &format,
                         &count, &after, &data) == Success &&
      data)
    XFree(data);
  if (type == m_atoms.incr) {
    // The source sends the list in pieces, each announced by a new value
    // of the property once we deleted the last one.
    m_drag.phase = Phase::kIncremental;
    XDeleteProperty(m_display, m_drag.target, m_atoms.property);
    XFlush(m_display);
    return;
  }
  m_drag.data = read_bytes(m_display, m_drag.target, m_atoms.property, AnyPropertyType).value_or("");
  XDeleteProperty(m_display, m_drag.target, m_atoms.property);
  finish(true);
}

void XdndTarget::on_property(const XPropertyEvent& e) {
  if (e.state != PropertyNewValue) return;
  auto piece = read_bytes(m_display, m_drag.target, m_atoms.property, AnyPropertyType);
  XDeleteProperty(m_display, m_drag.target, m_atoms.property);
  XFlush(m_display);
  if (!piece) {
    finish(false);
  } else if (piece->empty()) {
    finish(true);  // the empty piece ends the transfer
  } else {
    m_drag.data += *piece;
  }
}

void XdndTarget::finish(bool received) {
  std::vector<std::string> paths = received ? parse_uri_list(m_drag.data) : std::vector<std::string>{};
  bool accepted = !paths.empty();
  if (accepted)
    m_host.push(FilesDropped{m_host.surface_of(m_drag.target), m_drag.x_root,
                             m_host.screen_height() - 1 - m_drag.y_root, std::move(paths)});
  send(m_drag.source, m_atoms.finished, accepted ? 1 : 0, accepted ? static_cast<long>(m_atoms.action_copy) : None,
       0, 0);
  m_drag = Drag{};
}

void XdndTarget::send(Window to, Atom type, long l1, long l2, long l3, long l4) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = to;
  e.xclient.message_type = type;
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(m_drag.target);
  e.xclient.data.l[1] = l1;
  e.xclient.data.l[2] = l2;
  e.xclient.data.l[3] = l3;
  e.xclient.data.l[4] = l4;
  XSendEvent(m_display, to, False, NoEventMask, &e);
  XFlush(m_display);
}

}  // namespace os2::desktop::x11
