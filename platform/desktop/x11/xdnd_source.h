// The layer's own drags leaving for the screen as an XDND (version 5)
// source. The drag starts while a pointer button is held: the pointer is
// grabbed, the selection XdndSelection offers the layer's drag items
// (kDragItemsType) and, for the files among them, text/uri-list. As the
// pointer moves, the XdndAware window under it hears XdndEnter, then
// XdndPosition (the next one only once its XdndStatus came), and
// XdndLeave when the pointer moves on. When the button goes up over a
// target that accepted, it hears XdndDrop and its XdndFinished ends the
// drag; otherwise the drag ends at once. The layer hears DragFinished.
// A target that vanishes mid-drag counts as none. A target that never
// sends XdndFinished is given up after kFinishWait, the drag then not
// taken. Esc while the button is held cancels the drag: the target hears
// XdndLeave and the drag is not taken.
//
// Our own surfaces are targets like any other: a drag between two of our
// windows goes through the server too, and the event thread serves both
// sides.
//
// Called with the connection held (Connection::lock()): begin() from the
// layer's thread, handle() from the event thread.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "desktop/desktop.h"
#include "desktop/x11/xdnd_protocol.h"

namespace os2::desktop::x11 {

// How long a drop waits for the target's XdndFinished. Long enough for a
// slow target's answer, short enough that a stuck one does not keep the
// source (and DrgDrag) waiting: XDND sources commonly give up after a few
// seconds.
inline constexpr std::chrono::milliseconds kFinishWait{5000};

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
  // For tests: a shorter wait than kFinishWait.
  void set_finish_wait(std::chrono::milliseconds wait) { m_finish_wait = wait; }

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
  void cancel();
  void end(bool taken);
  void send(Atom type, long l1, long l2, long l3, long l4);
  void arm_timer(uint64_t drag);
  void disarm_timer();
  void run_timer();
  void send_give_up(uint64_t drag);

  Display* m_display;
  std::function<void(Event)> m_push;
  XdndAtoms m_atoms;
  XdndDataServer m_server;
  Window m_window = None;  // ours: owns the selection and hears the targets
  std::vector<Atom> m_types;
  Drag m_drag;
  uint64_t m_next_id = 1;
  bool m_keyboard_grabbed = false;

  // The finish wait runs on a thread of its own: the event thread sleeps
  // in poll() with no timeout. When the time is up, the thread tells the
  // event thread with a client message to m_window, sent over a connection
  // of its own (this one belongs to the event thread).
  std::string m_display_name;
  Atom m_give_up;
  std::chrono::milliseconds m_finish_wait = kFinishWait;
  std::mutex m_timer_mutex;
  std::condition_variable m_timer_cv;
  uint64_t m_timed_drag = 0;  // the drag whose finish is awaited, 0 for none
  std::chrono::steady_clock::time_point m_deadline;
  bool m_timer_quit = false;
  std::thread m_timer;
};

}  // namespace os2::desktop::x11
