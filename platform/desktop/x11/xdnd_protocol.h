// What the two sides of an XDND (version 5) drag share: the atoms, the
// client messages between source and target, finding the target under a
// root point, and the source's answers to the target's requests for the
// dragged data (whole, or in INCR pieces when large). The backend's drop
// target (xdnd_target.h) and drag source (xdnd_source.h) use it, and so
// does the tests' stand-in for a file manager.
#pragma once

#include <X11/Xlib.h>

#include <cstddef>
#include <map>
#include <string>

#include "desktop/drag_data.h"

namespace os2::desktop::x11 {

inline constexpr long kXdndVersion = 5;
// The layer's own drag items are offered before text/uri-list when
// another process of the layer is the source.
using desktop::kDragItemsType;

struct XdndAtoms {
  Atom aware, enter, position, status, leave, drop, finished, selection, type_list, action_copy, action_move,
      action_link, uri_list, drag_items, incr;
  explicit XdndAtoms(Display* display);
};

// A format-32 XDND client message to `to`: l[0] is always the sender's
// window.
void send_xdnd(Display* display, Window to, Atom type, Window from, long l1, long l2, long l3, long l4);

// The XdndAware window at a root point, with the version it speaks: the
// top-level under it or, below a window manager's frame, the client
// inside. None when there is none.
Window find_xdnd_target(Display* display, const XdndAtoms& atoms, int x_root, int y_root, long* version = nullptr);

// Answers SelectionRequest events for XdndSelection with the data of each
// offered type. Data larger than one piece goes in INCR pieces, each sent
// when the requestor deleted the last one.
class XdndDataServer {
 public:
  XdndDataServer(Display* display, const XdndAtoms& atoms);
  void offer(Atom type, std::string data) { m_data[type] = std::move(data); }
  // Pieces of this size and larger go incrementally.
  void set_piece_size(size_t bytes) { m_piece = bytes; }
  void clear();
  // True when the event belonged to a transfer (nobody else needs it).
  bool handle(const XEvent& event);

 private:
  struct Transfer {
    Window requestor = None;
    Atom property = None;
    Atom type = None;
    size_t sent = 0;
  };
  void answer(const XSelectionRequestEvent& request);
  void next_piece(Transfer& transfer);

  Display* m_display;
  const XdndAtoms& m_atoms;
  std::map<Atom, std::string> m_data;
  size_t m_piece = 64 * 1024;
  std::map<Window, Transfer> m_transfers;  // INCR transfers under way, by requestor
};

}  // namespace os2::desktop::x11
