// See xdnd_protocol.h.
#include "desktop/x11/xdnd_protocol.h"

#include <X11/Xatom.h>

#include <algorithm>

#include "desktop/x11/x_properties.h"

namespace os2::desktop::x11 {

// Interns the atoms, builds the client messages, looks up the window to drop on and serves the
// dragged bytes. In XdndDataServer, offer() stores data by type and handle() takes the
// connection's events: a SelectionRequest goes to answer(), which writes the data in one go or
// announces an INCR transfer. From then on the requestor's deletions of its property drive
// next_piece() until an empty piece ends the transfer. Both paths read the same stored data, so it
// has to stay in place while a transfer runs.
XdndAtoms::XdndAtoms(Display* display) {
  const char* names[] = {"XdndAware",      "XdndEnter",      "XdndPosition",   "XdndStatus",    "XdndLeave",
                         "XdndDrop",       "XdndFinished",   "XdndSelection",  "XdndTypeList",  "XdndActionCopy",
                         "XdndActionMove", "XdndActionLink", "text/uri-list",  kDragItemsType, "INCR"};
  Atom* fields[] = {&aware,       &enter,       &position,    &status,   &leave,      &drop,       &finished, &selection,
                    &type_list,   &action_copy, &action_move, &action_link, &uri_list, &drag_items, &incr};
  // Names and fields are paired by position. The assertion catches a missing entry but not two
  // entries in a different order, so a new atom goes at the same index in both lists.
  constexpr int n = sizeof(names) / sizeof(names[0]);
  static_assert(n == sizeof(fields) / sizeof(fields[0]));
  Atom atoms[n];
  XInternAtoms(display, const_cast<char**>(names), n, False, atoms);
  for (int i = 0; i < n; ++i) *fields[i] = atoms[i];
}

void send_xdnd(Display* display, Window to, Atom type, Window from, long l1, long l2, long l3, long l4) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = to;
  e.xclient.message_type = type;
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(from);
  e.xclient.data.l[1] = l1;
  e.xclient.data.l[2] = l2;
  e.xclient.data.l[3] = l3;
  e.xclient.data.l[4] = l4;
  XSendEvent(display, to, False, NoEventMask, &e);
  XFlush(display);
}

Window find_xdnd_target(Display* display, const XdndAtoms& atoms, int x_root, int y_root, long* version) {
  Window root = DefaultRootWindow(display);
  Window from = root, child = None;
  int x = 0, y = 0;
  // Each pass moves one level down, to the child of `from` that contains the point. The search
  // ends with None when there is no deeper child.
  while (XTranslateCoordinates(display, root, from, x_root, y_root, &x, &y, &child) && child != None) {
    auto aware = read_cardinal(display, child, atoms.aware, XA_ATOM);
    // A window that speaks a version below 3 is passed over and the search goes on inside it. The
    // reported version is capped at ours: a window announcing 4 gives 4, one announcing 6 gives 5.
    if (aware && *aware >= 3) {
      if (version) *version = static_cast<long>(std::min<unsigned long>(*aware, kXdndVersion));
      return child;
    }
    from = child;
  }
  return None;
}

XdndDataServer::XdndDataServer(Display* display, const XdndAtoms& atoms) : m_display(display), m_atoms(atoms) {}

void XdndDataServer::clear() {
  m_data.clear();
  m_transfers.clear();
}

bool XdndDataServer::handle(const XEvent& event) {
  if (event.type == SelectionRequest && event.xselectionrequest.selection == m_atoms.selection) {
    answer(event.xselectionrequest);
    return true;
  }
  if (event.type != PropertyNotify || event.xproperty.state != PropertyDelete) return false;
  auto it = m_transfers.find(event.xproperty.window);
  // A requestor may delete other properties of its own; those events are not ours and stay
  // available to other handlers.
  if (it == m_transfers.end() || it->second.property != event.xproperty.atom) return false;
  next_piece(it->second);
  if (it->second.sent == std::string::npos) m_transfers.erase(it);
  return true;
}

void XdndDataServer::answer(const XSelectionRequestEvent& r) {
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.requestor = r.requestor;
  reply.xselection.selection = r.selection;
  reply.xselection.target = r.target;
  reply.xselection.time = r.time;
  // None tells the requestor that it was refused. It stays when the type was never offered or the
  // request names no property.
  reply.xselection.property = None;
  auto data = m_data.find(r.target);
  if (data != m_data.end() && r.property != None) {
    const std::string& bytes = data->second;
    // With the default piece size, 65535 bytes go whole and 65536 go in pieces.
    if (bytes.size() >= m_piece) {
      long size = static_cast<long>(bytes.size());
      // The mask has to be set before the property is written, or a quick deletion could go
      // unnoticed and the transfer would stall.
      add_event_mask(m_display, r.requestor, PropertyChangeMask);  // its deletions ask for the pieces
      XChangeProperty(m_display, r.requestor, r.property, m_atoms.incr, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(&size), 1);
      m_transfers[r.requestor] = Transfer{r.requestor, r.property, r.target, 0};
    } else {
      XChangeProperty(m_display, r.requestor, r.property, r.target, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    }
    reply.xselection.property = r.property;
  }
  XSendEvent(m_display, r.requestor, False, NoEventMask, &reply);
  XFlush(m_display);
}

// Each deletion of the property asks for the next piece; an empty piece
// ends the transfer (sent becomes npos).
void XdndDataServer::next_piece(Transfer& t) {
  // The data is looked up again for each piece; if it is gone, the transfer ends with an empty
  // piece. With 65536-byte pieces, 150000 bytes go out as 65536, 65536, 18928 and then 0.
  auto data = m_data.find(t.type);
  const std::string empty;
  const std::string& bytes = data == m_data.end() ? empty : data->second;
  size_t n = t.sent < bytes.size() ? std::min(m_piece, bytes.size() - t.sent) : 0;
  XChangeProperty(m_display, t.requestor, t.property, t.type, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(bytes.data() + std::min(t.sent, bytes.size())),
                  static_cast<int>(n));
  XFlush(m_display);
  t.sent = n == 0 ? std::string::npos : t.sent + n;
}

}  // namespace os2::desktop::x11
