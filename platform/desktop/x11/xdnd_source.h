// The layer's own drags leaving for the screen as an XDND (version 5)
// source. The drag starts while a pointer button is held: the pointer is
// grabbed, the selection XdndSelection offers the layer's drag items
// (kDragItemsType) and, for the files among them, text/uri-list. As the
// pointer moves, the XdndAware window under it hears XdndEnter, then
// XdndPosition (the next one only once its XdndStatus came), and
// XdndLeave when the pointer moves on. When the button goes up over a
// target that accepted, it hears XdndDrop and its XdndFinished ends the
// drag; otherwise the drag ends at once. The layer hears DragFinished.
// A target that vanishes mid-drag counts as none.
//
// Our own surfaces are targets like any other: a drag between two of our
// windows goes through the server too, and the event thread serves both
// sides.
//
// Called with the connection held (Connection::lock()): begin() from the
// layer's thread, handle() from the event thread.
#pragma once

#include <X11/Xlib.h>

#include <functional>
#include <memory>

#include "desktop/desktop.h"
#include "desktop/x11/xdnd_protocol.h"

namespace os2::desktop::x11 {

class XdndSource {
 public:
  XdndSource(Display* display, std::function<void(Event)> push);
  ~XdndSource();

  // 0 when no drag could start (one is under way, no button is held, or
  // another program holds the pointer).
  uint64_t begin(const DragContent& content);
  // Every X event of the connection passes here; true when it belonged to
  // the drag.
  bool handle(const XEvent& event);
  bool dragging() const { return m_drag.id != 0; }

 private:
  struct Drag {
    uint64_t id = 0;
    Window target = None;
    long version = 0;
    bool awaiting_status = false;  // a position went out without its answer yet
    bool position_due = false;     // the pointer moved meanwhile
    bool accepted = false;         // as the target's last status said
    bool dropped = false;          // XdndDrop went out; waiting for XdndFinished
    int x = 0, y = 0;
    Time time = CurrentTime;
  };

  void moved(int x_root, int y_root, Time time);
  void send_position();
  void released(Time time);
  void on_status(const XClientMessageEvent& e);
  void end(bool taken);
  void send(Atom type, long l1, long l2, long l3, long l4);

  Display* m_display;
  std::function<void(Event)> m_push;
  XdndAtoms m_atoms;
  XdndDataServer m_server;
  Window m_window = None;  // ours: owns the selection and hears the targets
  std::vector<Atom> m_types;
  Drag m_drag;
  uint64_t m_next_id = 1;
};

}  // namespace os2::desktop::x11
