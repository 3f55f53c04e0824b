// The pointer over the whole screen, without polling: XInput2 raw events
// on the root for all master devices. Raw events carry no position, so a
// burst of motion is drained first and then costs one XIQueryPointer, and
// each button press or release asks for the position it happens at (the
// pointer may have been warped, which makes no raw motion).
// Buttons come from the raw events' details (a query after a fast press
// and release may show a stale mask); shift keys from Xkb state events,
// with Alt found through the modifier map.
//
// Raw events arrive for every movement and button, over other programs'
// windows and over ours alike. While they run, the pointer events the
// layer gets come from here alone, so the core events of our own windows
// must not be turned into pointer events as well (each change would reach
// the hooks twice). Without XInput2 2.2 the backend feeds our windows'
// core events in through core_motion()/core_button() instead: the layer
// then sees the pointer over our windows only.
//
// Its Xlib calls are made on the caller's thread: the backend calls
// handle() and the actions with the connection held (Connection::lock()).
// Queries make no Xlib calls and may come from any thread.
#pragma once

#include <X11/Xlib.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

#include "desktop/desktop.h"

namespace os2::desktop::x11 {

class RawPointer {
 public:
  struct Host {
    std::function<void(Event)> push;        // hands an event to the layer
    std::function<int32_t()> screen_height;  // to turn X's y (down) into PM's (up)
    std::function<uint64_t()> now_ms;        // the layer's clock, for event times
  };

  RawPointer(Display* display, Host host);

  // Asks for XInput2 2.2 and selects Xkb state events. False, with one
  // line on stderr, when the server has no XInput2 2.2.
  bool start();
  // Selects the raw events while something in the process watches the
  // pointer (an input hook, a drag, its own windows) and deselects them
  // when nothing does: a process that does not watch the pointer is not
  // woken by every movement in the session.
  void watch(bool on);
  // Raw events are selected: pointer events come from here alone.
  bool raw_events() const { return m_watching; }
  // XInput2 is there to watch with.
  bool can_watch() const { return m_xi_opcode >= 0; }
  // Where the pointer is and which buttons are held, asked of the server
  // now: for a process that does not watch it. No event is reported.
  PointerState query_now();

  // Every X event of the connection passes here; true when it was a raw
  // pointer event or an Xkb state event (nobody else needs those).
  bool handle(XEvent& event);

  // Reports where the pointer went, once per batch of X events: a burst of
  // raw motion costs one position query, asked when the batch is drained
  // (a query per event, or one skipped because unrelated events were still
  // queued, would be too many or leave the pointer's rest unreported).
  // True when it asked the server, which may have queued more events.
  bool flush_motion();

  // Core pointer events of our windows, root coordinates; ignored while
  // raw events run.
  void core_motion(int x_root, int y_root, Time time);
  void core_button(unsigned int x_button, bool down, int x_root, int y_root, Time time);

  PointerState state() const;
  // The server time of the latest pointer input, for requests that want
  // the time of the input that caused them (activation); CurrentTime
  // before any.
  Time input_time() const;

 private:
  void start_keyboard();
  void raw_event(XGenericEventCookie& cookie);
  void query_position(bool report = true, bool buttons = false);
  void modifiers_changed(uint32_t modifiers);
  void button(unsigned int x_button, bool down);
  void move_to(int x_root, int y_root);
  uint32_t desktop_modifiers(unsigned int x_mods) const;
  void find_alt_mask();

  Display* m_display;
  Window m_root;
  Host m_host;
  int m_xi_opcode = -1;
  int m_xkb_event = -1;
  int m_master_pointer = 0;
  unsigned int m_alt_mask = Mod1Mask;
  bool m_motion_pending = false;
  std::atomic<bool> m_watching = false;  // read by pointer queries from any thread

  mutable std::mutex m_mutex;  // pointer() is asked from any thread
  PointerState m_state;
  Time m_time = CurrentTime;
};

}  // namespace os2::desktop::x11
