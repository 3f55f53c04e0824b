// Our top-level windows as XDND (version 5) drop targets. When a drag
// first moves over one of them, the target asks the source for what it
// carries (XConvertSelection; large data through INCR): the layer's own
// drag items when another process of the layer drags (kDragItemsType),
// else the text/uri-list of a file manager. Then every XdndPosition goes
// to the layer as a DragOver, and the PM window under the pointer answers
// it with DM_DRAGOVER; that answer comes back through answer() and goes to
// the source as XdndStatus (accept bit and action). The event thread
// never waits for the layer: the source waits for the status, and each
// status asks for positions again. XdndLeave (or a source that vanishes)
// becomes DragLeft; XdndDrop becomes DragDropped, and the layer's finish()
// sends XdndFinished, saying whether the drop was taken. A drag whose data
// holds neither items nor local files is refused here, without the layer.
// What a drop may bring is bounded: at most kMaxDropBytes of data (checked
// before it is read, and piece by piece through INCR) and kMaxDropItems
// files. A drag past either is refused whole (XdndStatus accept 0 to every
// position, XdndFinished not taken), with one line on stderr; the rest of
// an INCR transfer is let through unread so the source is not left
// waiting. The data is fetched and parsed on the event thread, so the
// layer's threads never wait for a source.
// The data of consecutive drags arrives in different properties, and a
// reply is taken only when it answers this drag's request, so a late
// answer to an earlier drag is never read as this one's.
//
// Its Xlib calls are made on the caller's thread: the backend calls
// handle(), answer() and finish() with the connection held
// (Connection::lock()). Queries make no Xlib calls and may come from any
// thread.
#pragma once

#include <X11/Xlib.h>

#include <functional>
#include <memory>
#include <string>

#include "desktop/desktop.h"
#include "desktop/x11/xdnd_protocol.h"

namespace os2::desktop::x11 {

class XdndTarget {
 public:
  struct Host {
    std::function<WindowId(Window)> surface_of;  // our surface's id for an X window, 0 when not ours
    std::function<void(Event)> push;              // hands an event to the layer
    std::function<int32_t()> screen_height;       // to turn X's y (down) into PM's (up)
  };

  static constexpr size_t kMaxDropBytes = desktop::kMaxDropBytes;
  static constexpr size_t kMaxDropItems = desktop::kMaxDropItems;

  XdndTarget(Display* display, Host host);

  // Marks a new top-level window of ours as a drop target.
  void make_aware(Window window);
  // Every X event of the connection passes here; true when it belonged to
  // a drag (nobody else needs it).
  bool handle(const XEvent& event);
  // The layer's answer to a DragOver, and the end of a DragDropped.
  void answer(uint64_t drag, uint64_t sequence, DropAction action);
  void finish(uint64_t drag, bool accepted);
  bool dragging() const { return m_drag.source != None; }

 private:
  // kDraining: refused mid-INCR, pieces are deleted unread.
  enum class Fetch { kNone, kConverting, kIncremental, kDraining, kDone };
  struct Drag {
    uint64_t id = 0;
    Window source = None;
    Window target = None;
    Atom wanted = None;  // the type asked for, None when nothing offered is of use
    Atom property = None;  // where its data arrives on our window
    Time asked_at = CurrentTime;  // the time of the request for it
    Fetch fetch = Fetch::kNone;
    std::string data;
    std::shared_ptr<const DragContent> content;  // once fetched; null when it held nothing of use
    int x_root = 0, y_root = 0;
    bool position_due = false;  // a position waits for the data before the layer hears of it
    bool drop_due = false;      // so does the drop
    bool told = false;          // the layer has heard a DragOver
    bool dropped = false;       // DragDropped went out; finish() ends the drag
    uint64_t sequence = 0;      // the latest position the layer heard of
    Atom action = None;         // the layer's latest answer, None for a refusal
  };

  void on_enter(const XClientMessageEvent& e);
  void on_position(const XClientMessageEvent& e);
  void on_drop(const XClientMessageEvent& e);
  void on_selection(const XSelectionEvent& e);
  void on_property(const XPropertyEvent& e);
  void fetched(bool received);
  // The drag brings more than a drop may: refused, with one line on stderr.
  void too_big();
  void tell_position();
  void tell_drop();
  void refuse_position();
  void send_finished(bool accepted);
  // Forgets the drag; the layer hears DragLeft when it knew of it.
  void end_drag();
  bool from_current(const XClientMessageEvent& e) const;
  // The data was asked for and is on its way: positions and the drop wait.
  bool fetching() const { return m_drag.fetch == Fetch::kConverting || m_drag.fetch == Fetch::kIncremental; }
  bool answers_request(const XSelectionEvent& e) const;

  Display* m_display;
  Host m_host;
  XdndAtoms m_atoms;
  // Where the data arrives on our window, taken in turn by consecutive
  // drags (a few names, since the server never forgets an atom).
  static constexpr int kProperties = 4;
  Atom m_properties[kProperties];
  Drag m_drag;
  uint64_t m_next_id = 1;
};

}  // namespace os2::desktop::x11
