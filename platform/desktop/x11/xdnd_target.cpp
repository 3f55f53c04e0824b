// See xdnd_target.h.
#include "desktop/x11/xdnd_target.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <cstdio>

#include "desktop/uri_list.h"
#include "desktop/x11/x_properties.h"

namespace os2::desktop::x11 {

namespace {
// XdndStatus l[1]: bit 0 accept, bit 1 send positions again as the
// pointer moves (the empty rectangle in l[2] and l[3] asks for every one).
constexpr long kAccept = 1;
constexpr long kPositionsAgain = 2;
// A source offers a few types; more are passed over unread.
constexpr long kMaxTypes = 64;
}  // namespace

XdndTarget::XdndTarget(Display* display, Host host)
    : m_display(display), m_host(std::move(host)), m_atoms(display) {
  // The atoms are interned once here, so that on_enter() can pick one without a round trip to the
  // server.
  for (int i = 0; i < kProperties; ++i)
    m_properties[i] = XInternAtom(display, ("_QV_XDND_DATA" + std::to_string(i)).c_str(), False);
}

void XdndTarget::make_aware(Window window) {
  long version = kXdndVersion;
  // Xlib expects format-32 data as an array of longs, hence the type of the local variable.
  XChangeProperty(m_display, window, m_atoms.aware, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&version), 1);
  // The data may arrive in pieces (INCR), announced on our window.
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
        // A leave after the drop is ignored: the drag then ends through finish() or the source's
        // destruction.
        if (from_current(e) && !m_drag.dropped) end_drag();
      } else if (e.message_type == m_atoms.drop) {
        on_drop(e);
      } else {
        return false;
      }
      return true;
    }
    case SelectionNotify:
      if (!answers_request(event.xselection)) return false;
      on_selection(event.xselection);
      return true;
    case PropertyNotify:
      // Property changes matter only while pieces are arriving. In other states, such as during
      // the conversion, they are left to other handlers.
      if ((m_drag.fetch != Fetch::kIncremental && m_drag.fetch != Fetch::kDraining) ||
          event.xproperty.window != m_drag.target ||
          event.xproperty.atom != m_drag.property)
        return false;
      on_property(event.xproperty);
      return true;
    case DestroyNotify:
      // The source went away mid-drag: the drag is over.
      if (m_drag.source == None || event.xdestroywindow.window != m_drag.source) return false;
      end_drag();
      return true;
    default:
      return false;
  }
}

bool XdndTarget::from_current(const XClientMessageEvent& e) const {
  // Both ends must match, so a message from another source, or one sent to another of our windows,
  // can't change this drag.
  return m_drag.source != None && static_cast<Window>(e.data.l[0]) == m_drag.source && e.window == m_drag.target;
}

// The reply names the property we asked for, the drag's own. A refusal
// names none: its time, the request's echoed, tells which drag it answers.
bool XdndTarget::answers_request(const XSelectionEvent& e) const {
  // on_selection() moves fetch on from kConverting, so a second reply to the same request no
  // longer matches.
  if (m_drag.fetch != Fetch::kConverting || e.selection != m_atoms.selection || e.requestor != m_drag.target ||
      e.target != m_drag.wanted)
    return false;
  return e.property == m_drag.property || (e.property == None && e.time == m_drag.asked_at);
}

void XdndTarget::on_enter(const XClientMessageEvent& e) {
  // The version is the top byte: 0x05000000 gives 5. The mask removes the sign bits a negative
  // long would shift in.
  long version = (e.data.l[1] >> 24) & 0xff;
  if (version < 3 || !m_host.surface_of(e.window)) return;  // the property change of v3+ we rely on
  if (m_drag.source != None) end_drag();  // a drag we never heard the end of
  Drag drag;
  drag.id = m_next_id++;
  drag.source = static_cast<Window>(e.data.l[0]);
  drag.target = e.window;
  // Drags take the properties in turn by id, which lets answers_request() tell a late reply to an
  // earlier drag by the property it names.
  drag.property = m_properties[drag.id % kProperties];
  std::vector<unsigned long> types;
  // Bit 0 says the source offers more than three types and lists them in a property on its window.
  // If that can't be read, the list is empty, nothing is wanted and each position gets a refusal.
  if (e.data.l[1] & 1)
    types = read_cardinals(m_display, drag.source, m_atoms.type_list, XA_ATOM, kMaxTypes, nullptr)
                .value_or(std::vector<unsigned long>{});
  else
    types = {static_cast<unsigned long>(e.data.l[2]), static_cast<unsigned long>(e.data.l[3]),
             static_cast<unsigned long>(e.data.l[4])};
  auto offered = [&](Atom type) { return std::find(types.begin(), types.end(), type) != types.end(); };
  // The layer's own format wins whatever the source's order. Unused slots hold None, which matches
  // neither atom.
  drag.wanted = offered(m_atoms.drag_items) ? m_atoms.drag_items : offered(m_atoms.uri_list) ? m_atoms.uri_list : None;
  add_event_mask(m_display, drag.source, StructureNotifyMask);  // to notice it vanishing
  m_drag = std::move(drag);
}

void XdndTarget::on_position(const XClientMessageEvent& e) {
  if (!from_current(e) || m_drag.dropped) return;
  // The reverse of the source's packing: 0x012c00c8 gives x 300 and y 200.
  m_drag.x_root = static_cast<int>((e.data.l[2] >> 16) & 0xffff);
  m_drag.y_root = static_cast<int>(e.data.l[2] & 0xffff);
  if (m_drag.wanted == None) return refuse_position();
  if (m_drag.fetch == Fetch::kNone) {
    // Asked once per drag, with the position's time as XDND wants it.
    m_drag.fetch = Fetch::kConverting;
    m_drag.asked_at = static_cast<Time>(e.data.l[3]);
    // A value left from an earlier use of the property must not be taken for this drag's data.
    XDeleteProperty(m_display, m_drag.target, m_drag.property);
    XConvertSelection(m_display, m_atoms.selection, m_drag.wanted, m_drag.property, m_drag.target, m_drag.asked_at);
    XFlush(m_display);
  }
  if (fetching()) {
    // Later positions overwrite the coordinates, so fetched() reports just the newest one.
    m_drag.position_due = true;
  } else if (!m_drag.content) {
    refuse_position();
  } else {
    tell_position();
  }
}

void XdndTarget::on_drop(const XClientMessageEvent& e) {
  if (!from_current(e) || m_drag.dropped) return;
  if (fetching()) {
    // The drop is held back until the data is in; fetched() then carries it out or refuses it.
    m_drag.drop_due = true;
  } else if (m_drag.content && m_drag.told) {
    tell_drop();
  } else {
    send_finished(false);
    end_drag();
  }
}

void XdndTarget::on_selection(const XSelectionEvent& e) {
  if (e.property == None) return fetched(false);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // One unit is enough to learn the type and INCR's announced size; ordinary data is read in full
  // further down.
  if (XGetWindowProperty(m_display, m_drag.target, m_drag.property, 0, 1, False, AnyPropertyType, &type, &format,
                         &count, &after, &data) != Success)
    data = nullptr;
  // INCR's value is a lower bound on the size to come.
  unsigned long announced = data && type == m_atoms.incr && format == 32 && count == 1
                                ? static_cast<unsigned long>(*reinterpret_cast<const long*>(data))
                                : 0;
  if (data) XFree(data);
  if (type == m_atoms.incr) {
    // The source sends the data in pieces, each announced by a new value
    // of the property once we deleted the last one.
    m_drag.fetch = Fetch::kIncremental;
    // Deleting the property tells the source to send the first piece, so fetch is already
    // kIncremental when that piece is announced.
    XDeleteProperty(m_display, m_drag.target, m_drag.property);
    XFlush(m_display);
    // too_big() looks at fetch to decide whether pieces must still be drained, so this check
    // follows the change of state.
    if (announced > kMaxDropBytes) too_big();
    return;
  }
  bool over = false;
  auto bytes = read_bytes(m_display, m_drag.target, m_drag.property, AnyPropertyType, kMaxDropBytes, &over);
  XDeleteProperty(m_display, m_drag.target, m_drag.property);
  if (over) return too_big();
  if (bytes) m_drag.data = std::move(*bytes);
  fetched(bytes.has_value());
}

void XdndTarget::on_property(const XPropertyEvent& e) {
  // Our own deletions raise PropertyNotify too, with the state PropertyDelete.
  if (e.state != PropertyNewValue) return;
  if (m_drag.fetch == Fetch::kDraining) {
    // Pieces of a refused transfer are deleted unread, so that a source waiting for each deletion
    // can get to its end.
    XDeleteProperty(m_display, m_drag.target, m_drag.property);
    XFlush(m_display);
    return;
  }
  bool over = false;
  // The limit covers the whole transfer: with 10 bytes of room left, an 11-byte piece is over. No
  // piece larger than the room is appended, so the subtraction can't wrap around.
  auto piece =
      read_bytes(m_display, m_drag.target, m_drag.property, AnyPropertyType, kMaxDropBytes - m_drag.data.size(), &over);
  // The deletion asks for the next piece, so it has to come after this one was read.
  XDeleteProperty(m_display, m_drag.target, m_drag.property);
  XFlush(m_display);
  if (over) {
    too_big();
  } else if (!piece) {
    fetched(false);
  } else if (piece->empty()) {
    fetched(true);  // the empty piece ends the transfer
  } else {
    m_drag.data += *piece;
  }
}

void XdndTarget::too_big() {
  std::fprintf(stderr, "A drop of more than %zu bytes or %zu files was refused.\n", kMaxDropBytes, kMaxDropItems);
  // Noted before fetched() changes the state. That call may also end the drag when a drop was
  // waiting, and then there is nothing left to drain.
  bool incremental = m_drag.fetch == Fetch::kIncremental;
  m_drag.data.clear();
  fetched(false);
  if (incremental && m_drag.source != None) m_drag.fetch = Fetch::kDraining;
}

// The data is in (or could not be had): what waited for it goes on.
void XdndTarget::fetched(bool received) {
  m_drag.fetch = Fetch::kDone;
  auto content = std::make_shared<DragContent>();
  if (received && m_drag.wanted == m_atoms.drag_items) {
    content->items = std::move(m_drag.data);
  } else if (received) {
    auto paths = parse_uri_list(m_drag.data, kMaxDropItems);
    m_drag.data.clear();
    // fetch is already kDone here, so too_big() calls back with false once and starts no draining.
    // The inner call deals with the waiting position and drop.
    if (!paths) return too_big();
    content->paths = std::move(*paths);
  }
  m_drag.data.clear();
  // Data that holds no items and no paths leaves content unset, which the code below treats as a
  // refusal.
  if (!content->items.empty() || !content->paths.empty()) m_drag.content = std::move(content);
  // The position goes before the drop because tell_position() sets told, which the drop requires.
  // A drop that came during the fetch thus reaches the host as DragOver, then DragDropped.
  if (m_drag.position_due) {
    m_drag.position_due = false;
    if (m_drag.content)
      tell_position();
    else
      refuse_position();
  }
  if (m_drag.drop_due) {
    m_drag.drop_due = false;
    if (m_drag.content && m_drag.told) {
      tell_drop();
    } else {
      send_finished(false);
      end_drag();
    }
  }
}

void XdndTarget::tell_position() {
  m_drag.told = true;
  // No status goes to the source yet; answer() sends it when the reply carries this sequence
  // number. The y axis is turned to count from the bottom: on a screen 1080 high, y_root 200
  // becomes 879.
  m_host.push(DragOver{m_drag.id, ++m_drag.sequence, m_host.surface_of(m_drag.target), m_drag.x_root,
                       m_host.screen_height() - 1 - m_drag.y_root, m_drag.content});
}

void XdndTarget::tell_drop() {
  // The source now waits for XdndFinished, which finish() sends when the host reports back.
  m_drag.dropped = true;
  m_host.push(DragDropped{m_drag.id});
}

void XdndTarget::refuse_position() {
  // Even a refusal asks for further positions, so the source goes on reporting as the pointer
  // moves.
  send_xdnd(m_display, m_drag.source, m_atoms.status, m_drag.target, kPositionsAgain, 0, 0, None);
}

void XdndTarget::answer(uint64_t drag, uint64_t sequence, DropAction action) {
  // Only the reply to the newest position counts: once 5 was pushed, a late reply to 4 is ignored.
  if (m_drag.source == None || drag != m_drag.id || sequence != m_drag.sequence) return;
  switch (action) {
    case DropAction::kNone: m_drag.action = None; break;
    case DropAction::kCopy: m_drag.action = m_atoms.action_copy; break;
    case DropAction::kMove: m_drag.action = m_atoms.action_move; break;
    case DropAction::kLink: m_drag.action = m_atoms.action_link; break;
  }
  if (m_drag.dropped) return;  // the answer to a position the drop followed: finish() sends it
  long accept = m_drag.action != None ? kAccept : 0;
  send_xdnd(m_display, m_drag.source, m_atoms.status, m_drag.target, accept | kPositionsAgain, 0, 0,
            static_cast<long>(m_drag.action));
}

void XdndTarget::finish(uint64_t drag, bool accepted) {
  if (m_drag.source == None || drag != m_drag.id || !m_drag.dropped) return;
  // The answer is built from m_drag, so the reset comes after it. Acceptance also needs an action
  // chosen in answer().
  send_finished(accepted && m_drag.action != None);
  m_drag = Drag{};
}

void XdndTarget::send_finished(bool accepted) {
  send_xdnd(m_display, m_drag.source, m_atoms.finished, m_drag.target, accepted ? 1 : 0,
            accepted ? static_cast<long>(m_drag.action) : None, 0, 0);
}

void XdndTarget::end_drag() {
  // A drag the host never heard of ends without an event. After the reset, from_current() rejects
  // whatever the old source still sends.
  if (m_drag.told) m_host.push(DragLeft{m_drag.id});
  m_drag = Drag{};
}

}  // namespace os2::desktop::x11
