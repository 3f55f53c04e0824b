// Our top-level windows as XDND (version 5) drop targets. A file manager
// drags over one of them: the drag is accepted while the source offers
// text/uri-list, the source hears so through XdndStatus, and a drop asks
// the source for the list (XConvertSelection, large lists through INCR),
// hands the local files to the layer as FilesDropped at the drop point
// and ends with XdndFinished. A source that vanishes mid-drag leaves no
// drag state behind, and a drop whose list holds no local file is refused.
//
// The layer turns FilesDropped into DM_DRAGOVER and DM_DROP for the
// window under the point (pm/drag/desktop_drop.cpp). Its answer to
// DM_DRAGOVER comes only at the drop, so during the drag the status says
// "accept" for any drag that carries files.
//
// Its Xlib calls are made on the caller's thread: the backend calls
// handle() and the actions with the connection held (Connection::lock()).
// Queries make no Xlib calls and may come from any thread.
#pragma once

#include <X11/Xlib.h>

#include <functional>
#include <string>

#include "desktop/desktop.h"

namespace os2::desktop::x11 {

class XdndTarget {
 public:
  struct Host {
    std::function<WindowId(Window)> surface_of;  // our surface's id for an X window, 0 when not ours
    std::function<void(Event)> push;              // hands an event to the layer
    std::function<int32_t()> screen_height;       // to turn X's y (down) into PM's (up)
  };

  XdndTarget(Display* display, Host host);

  // Marks a new top-level window of ours as a drop target.
  void make_aware(Window window);
  // Every X event of the connection passes here; true when it belonged to
  // a drag (nobody else needs it).
  bool handle(const XEvent& event);
  bool dragging() const { return m_drag.source != None; }

 private:
  enum class Phase { kOver, kConverting, kIncremental };
  struct Drag {
    Window source = None;
    Window target = None;
    bool offers_uri_list = false;
    Phase phase = Phase::kOver;
    int x_root = 0, y_root = 0;
    std::string data;
  };
  struct Atoms {
    Atom aware, enter, position, status, leave, drop, finished, selection, type_list, action_copy, uri_list, incr,
        property;
  };

  void on_enter(const XClientMessageEvent& e);
  void on_position(const XClientMessageEvent& e);
  void on_drop(const XClientMessageEvent& e);
  void on_selection(const XSelectionEvent& e);
  void on_property(const XPropertyEvent& e);
  void finish(bool accepted);
  void send(Window to, Atom type, long l1, long l2, long l3, long l4);

  Display* m_display;
  Host m_host;
  Atoms m_atoms;
  Drag m_drag;
};

}  // namespace os2::desktop::x11
