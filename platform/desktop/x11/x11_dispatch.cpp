// Every X event of the process arrives here, on the event thread, with the
// connection held: dispatch() hands it to the handler for its type (the
// table below), and each handler deals with our own surfaces.
//
// Where the backend's other parts hook in: a part that watches other
// programs' windows, raw pointer input, drops or the like gets each event
// at the top of dispatch() (when it takes an event whole, such as an
// XInput2 cookie or an XDND message) or inside the handler of that event
// type (when our surfaces need the same event too). Parts hand their
// Desktop events to post(), reach the display through connection() (they
// are called with its lock held), and learn which windows are ours from
// surface_of(). The layer is woken once the batch of events is done.
#include <X11/Xutil.h>

#include <algorithm>
#include <array>

#include "desktop/x11/x11_desktop.h"
#include "desktop/key_symbols.h"

namespace os2::desktop::x11 {

namespace {

using Handler = void (X11Desktop::*)(XEvent&);

// X buttons 1, 2, 3 are left, middle, right; PM's 1, 2, 3 are left, right,
// middle. The wheel (4 to 7) is not used by the layer and is ignored.
uint32_t pm_button(unsigned int x_button) {
  switch (x_button) {
    case Button1: return kButton1;
    case Button2: return kButton3;
    case Button3: return kButton2;
    default: return 0;
  }
}

// Modifier bits of an X event's state.
uint32_t modifiers_of(unsigned int state) {
  uint32_t m = 0;
  if (state & ShiftMask) m |= kShift;
  if (state & ControlMask) m |= kCtrl;
  if (state & Mod1Mask) m |= kAlt;
  return m;
}

}  // namespace

void X11Desktop::dispatch(XEvent& event) {
  // An input method may take key events for itself.
  if (XFilterEvent(&event, None)) return;
  if (m_monitors) m_monitors->handle(event);
  if (dispatch_to_programs(event)) return;
  static const auto table = [] {
    std::array<Handler, LASTEvent> t{};
    t[ButtonPress] = t[ButtonRelease] = &X11Desktop::on_button;
    t[MotionNotify] = &X11Desktop::on_motion;
    t[KeyPress] = t[KeyRelease] = &X11Desktop::on_key;
    t[Expose] = &X11Desktop::on_expose;
    t[ConfigureNotify] = &X11Desktop::on_configure;
    t[MapNotify] = t[UnmapNotify] = &X11Desktop::on_map_change;
    t[PropertyNotify] = &X11Desktop::on_property;
    t[FocusIn] = t[FocusOut] = &X11Desktop::on_focus;
    t[ClientMessage] = &X11Desktop::on_client_message;
    return t;
  }();
  if (event.type >= 0 && event.type < LASTEvent && table[event.type]) (this->*table[event.type])(event);
}

// ---- Pointer ----------------------------------------------------------------------

void X11Desktop::pointer_input(PointerEvent::Kind kind, unsigned int x_button, int x_root, int y_root,
                               unsigned int state, Time time) {
  uint32_t button = pm_button(x_button);
  if (kind != PointerEvent::Kind::kMove && !button) return;
  m_input_time = time;
  m_pointer.x = x_root;
  m_pointer.y = m_screen.cy - 1 - y_root;
  m_pointer.modifiers = modifiers_of(state);
  if (kind == PointerEvent::Kind::kDown) m_pointer.buttons |= button;
  if (kind == PointerEvent::Kind::kUp) m_pointer.buttons &= ~button;
  // With XInput2 the same change arrives as a raw event, which the layer
  // hears of already (raw_pointer.h).
  if (!raw_pointer()) post(PointerEvent{kind, button, m_pointer, now_ms()});
}

void X11Desktop::on_button(XEvent& event) {
  const XButtonEvent& e = event.xbutton;
  if (!surface_of(e.window)) return;
  if (e.type == ButtonRelease && e.button == Button1) end_own_move(e.time);
  pointer_input(e.type == ButtonPress ? PointerEvent::Kind::kDown : PointerEvent::Kind::kUp, e.button, e.x_root,
                e.y_root, e.state, e.time);
}

void X11Desktop::on_motion(XEvent& event) {
  // Only the latest position of a burst matters.
  while (XCheckTypedWindowEvent(m_x->display(), event.xmotion.window, MotionNotify, &event)) {
  }
  const XMotionEvent& e = event.xmotion;
  if (!surface_of(e.window)) return;
  follow_own_move(e);
  pointer_input(PointerEvent::Kind::kMove, 0, e.x_root, e.y_root, e.state, e.time);
}

// ---- Keys -------------------------------------------------------------------------

void X11Desktop::on_key(XEvent& event) {
  XKeyEvent& e = event.xkey;
  Surface* s = find(e.window);
  if (!s) return;
  bool up = e.type == KeyRelease;
  // X repeats a held key as release and press at the same time: PM sees
  // repeated downs with no up between them.
  if (up && XEventsQueued(m_x->display(), QueuedAfterReading)) {
    XEvent next;
    XPeekEvent(m_x->display(), &next);
    if (next.type == KeyPress && next.xkey.time == e.time && next.xkey.keycode == e.keycode) return;
  }
  m_input_time = e.time;
  // Ctrl and Alt combinations keep the plain character, for accelerators
  // and mnemonics.
  XKeyEvent plain = e;
  plain.state &= ~(ControlMask | Mod1Mask);
  KeySym sym = NoSymbol;
  char text[32];
  int length = 0;
  if (s->input_context && !up) {
    Status status = 0;
    length = Xutf8LookupString(s->input_context, &plain, text, sizeof text, &sym, &status);
    if (status != XLookupChars && status != XLookupBoth) length = 0;
    if (status != XLookupKeySym && status != XLookupBoth) sym = NoSymbol;
  }
  if (sym == NoSymbol) {
    XLookupString(&plain, text, sizeof text, &sym, nullptr);
    length = 0;  // the character then comes from the keysym
  }
  uint32_t character = length > 0 ? first_code_point(text, length) : character_of(static_cast<uint32_t>(sym));
  uint32_t vk = virtual_key_of(static_cast<uint32_t>(sym), modifiers_of(e.state));
  if (!character && !vk) return;
  post(KeyEvent{character, vk, modifiers_of(e.state), up, now_ms()});
}

// ---- Our windows and the window manager --------------------------------------------

void X11Desktop::on_expose(XEvent& event) {
  const XExposeEvent& e = event.xexpose;
  Surface* s = find(e.window);
  if (s && s->image) s->image->put(s->window, e.x, e.y, e.width, e.height);
}

void X11Desktop::on_configure(XEvent& event) {
  const XConfigureEvent& e = event.xconfigure;
  if (e.window == m_x->root()) {
    m_screen = {e.width, e.height};
    return;
  }
  Surface* s = find(e.window);
  if (!s || s->iconic) return;
  // A real event counts from the window manager's frame; its synthetic
  // one (ICCCM) gives the place on the screen.
  int x = e.x, y = e.y;
  if (!e.send_event) {
    ::Window child;
    XTranslateCoordinates(m_x->display(), e.window, m_x->root(), 0, 0, &x, &y, &child);
  }
  Rect frame = from_x(x, y, e.width, e.height);
  auto asked = std::find(s->moves_asked.begin(), s->moves_asked.end(), frame);
  if (asked != s->moves_asked.end()) {
    s->moves_asked.erase(s->moves_asked.begin(), asked + 1);
    return;
  }
  if (frame == s->info.frame || s->info.popup) return;
  s->info.frame = frame;
  post(SurfaceMoved{s->window, frame});
}

void X11Desktop::on_map_change(XEvent& event) {
  // Minimizing and restoring are read from WM_STATE (on_property); a
  // pop-up that went away gives up the pointer.
  grab_for_popups();
  // A window manager places a new window where it likes by moving its own
  // frame around it, which the window itself does not hear of: once it is
  // shown, it is where it is.
  Surface* s = event.type == MapNotify ? find(event.xmap.window) : nullptr;
  if (!s || s->info.popup || s->iconic) return;
  int x = 0, y = 0;
  ::Window child;
  if (!XTranslateCoordinates(m_x->display(), s->window, m_x->root(), 0, 0, &x, &y, &child)) return;
  Rect frame = from_x(x, y, s->info.frame.cx, s->info.frame.cy);
  if (frame == s->info.frame) return;
  s->info.frame = frame;
  post(SurfaceMoved{s->window, frame});
}

void X11Desktop::on_property(XEvent& event) {
  const XPropertyEvent& e = event.xproperty;
  Surface* s = find(e.window);
  if (!s || e.atom != m_wm_state || !s->mapped) return;
  // The window manager iconified or restored the window.
  Atom type;
  int format;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  long state = -1;
  if (XGetWindowProperty(m_x->display(), s->window, m_wm_state, 0, 2, False, m_wm_state, &type, &format, &count,
                         &after, &data) == Success &&
      data && count >= 1 && format == 32)
    state = reinterpret_cast<long*>(data)[0];
  if (data) XFree(data);
  bool iconic = state == IconicState;
  if (state < 0 || iconic == s->iconic) return;
  s->iconic = iconic;
  bool minimized = s->info.state == WindowState::kMinimized;
  if (iconic != minimized)
    post(SurfaceStateChanged{s->window, iconic ? WindowState::kMinimized : WindowState::kNormal});
  s->info.state = iconic ? WindowState::kMinimized : WindowState::kNormal;
}

void X11Desktop::on_focus(XEvent& event) {
  const XFocusChangeEvent& e = event.xfocus;
  Surface* s = find(e.window);
  // Grabs (a window manager's key bindings) and moves inside the window
  // do not change which window is active.
  if (!s || e.mode == NotifyGrab || e.mode == NotifyUngrab || e.detail == NotifyInferior ||
      e.detail == NotifyPointer)
    return;
  if (s->input_context) (e.type == FocusIn ? XSetICFocus : XUnsetICFocus)(s->input_context);
  if (e.type == FocusIn && m_active != s->window) {
    m_active = s->window;
    std::erase(m_stack, m_active);
    m_stack.push_back(m_active);
    post(ActivationChanged{m_active});
  } else if (e.type == FocusOut && m_active == s->window) {
    m_active = 0;
    post(ActivationChanged{0});
  }
}

void X11Desktop::on_client_message(XEvent& event) {
  const XClientMessageEvent& e = event.xclient;
  if (e.message_type == m_wm_protocols && static_cast<Atom>(e.data.l[0]) == m_wm_delete && find(e.window))
    post(CloseRequested{e.window});
}

}  // namespace os2::desktop::x11
