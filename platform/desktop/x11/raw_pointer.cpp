// See raw_pointer.h.
#include "desktop/x11/raw_pointer.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

#include <cstdio>

namespace os2::desktop::x11 {

namespace {

// X numbers the buttons left, middle, right; PM left, right, middle.
uint32_t pm_button(unsigned int x_button) {
  switch (x_button) {
    case 1: return kButton1;
    case 2: return kButton3;
    case 3: return kButton2;
    // Zero makes button() return before it touches the state, so these buttons give no event.
    default: return 0;  // wheel and side buttons
  }
}

}  // namespace

RawPointer::RawPointer(Display* display, Host host)
    : m_display(display), m_root(DefaultRootWindow(display)), m_host(std::move(host)) {}

bool RawPointer::start() {
  start_keyboard();
  int opcode = 0, event = 0, error = 0;
  int major = 2, minor = 2;
  if (!XQueryExtension(m_display, "XInputExtension", &opcode, &event, &error) ||
      XIQueryVersion(m_display, &major, &minor) != Success || major < 2 || (major == 2 && minor < 2)) {
    std::fprintf(stderr,
                 "The X server has no XInput2 2.2: the pointer is seen over our own windows only, and screen "
                 "corners do not work.\n");
    return false;
  }
  XIGetClientPointer(m_display, None, &m_master_pointer);
  m_xi_opcode = opcode;
  return true;
}

void RawPointer::watch(bool on) {
  if (!can_watch() || on == m_watching) return;
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  if (on) {
    XISetMask(bits, XI_RawMotion);
    XISetMask(bits, XI_RawButtonPress);
    XISetMask(bits, XI_RawButtonRelease);
  }
  XIEventMask mask{XIAllMasterDevices, sizeof bits, bits};
  XISelectEvents(m_display, m_root, &mask, 1);
  m_motion_pending = false;
  // Where the pointer is when watching starts is no movement.
  if (on) query_position(false, true);
  m_watching = on;
}

PointerState RawPointer::query_now() {
  query_position(false, true);
  return state();
}

void RawPointer::start_keyboard() {
  int xkb_opcode = 0, xkb_event = 0, xkb_error = 0, xkb_major = XkbMajorVersion, xkb_minor = XkbMinorVersion;
  if (XkbQueryExtension(m_display, &xkb_opcode, &xkb_event, &xkb_error, &xkb_major, &xkb_minor)) {
    XkbSelectEventDetails(m_display, XkbUseCoreKbd, XkbStateNotify, XkbModifierStateMask, XkbModifierStateMask);
    m_xkb_event = xkb_event;
    // Must come before the state is read, since desktop_modifiers() tests against m_alt_mask.
    find_alt_mask();
    XkbStateRec now{};
    if (XkbGetState(m_display, XkbUseCoreKbd, &now) == Success) {
      std::lock_guard lock(m_mutex);
      // Keys already held at the start are stored without an event; modifiers_changed() reports
      // only differences from this value.
      m_state.modifiers = desktop_modifiers(now.mods);
    }
  }
}

// Alt is whichever of Mod1..Mod5 holds an Alt key.
void RawPointer::find_alt_mask() {
  XModifierKeymap* map = XGetModifierMapping(m_display);
  if (!map) return;
  KeyCode alts[] = {XKeysymToKeycode(m_display, XK_Alt_L), XKeysymToKeycode(m_display, XK_Alt_R)};
  // The map has one row of max_keypermod key codes for each modifier. With 4 a row, Mod1 (index 3)
  // takes entries 12 to 15, and a match there gives the mask 1 << 3 = 8. Without a match
  // m_alt_mask keeps its default, Mod1Mask.
  for (int mod = Mod1MapIndex; mod <= Mod5MapIndex; ++mod)
    for (int k = 0; k < map->max_keypermod; ++k) {
      KeyCode code = map->modifiermap[mod * map->max_keypermod + k];
      // Unused map entries are 0, and so is the code of a keysym no key carries; the test of code
      // keeps two zeros from matching.
      for (KeyCode alt : alts)
        if (code && code == alt) {
          m_alt_mask = 1u << mod;
          XFreeModifiermap(map);
          return;
        }
    }
  XFreeModifiermap(map);
}

uint32_t RawPointer::desktop_modifiers(unsigned int x_mods) const {
  uint32_t m = 0;
  if (x_mods & ShiftMask) m |= kShift;
  if (x_mods & ControlMask) m |= kCtrl;
  if (x_mods & m_alt_mask) m |= kAlt;
  return m;
}

bool RawPointer::handle(XEvent& event) {
  if (m_xkb_event >= 0 && event.type == m_xkb_event) {
    auto& xkb = reinterpret_cast<XkbEvent&>(event);
    // All Xkb events share one event type; the kind is in xkb_type.
    if (xkb.any.xkb_type != XkbStateNotify) return false;
    modifiers_changed(desktop_modifiers(xkb.state.mods));
    return true;
  }
  if (m_xi_opcode < 0 || event.type != GenericEvent || event.xcookie.extension != m_xi_opcode) return false;
  XGenericEventCookie& cookie = event.xcookie;
  // The cookie's data may have been fetched by the caller already. Only data fetched here is freed
  // here, so the caller's stays valid.
  bool fetched_here = !cookie.data && XGetEventData(m_display, &cookie);
  if (cookie.data) raw_event(cookie);
  if (fetched_here) XFreeEventData(m_display, &cookie);
  return true;
}

void RawPointer::raw_event(XGenericEventCookie& cookie) {
  if (cookie.evtype != XI_RawMotion && cookie.evtype != XI_RawButtonPress && cookie.evtype != XI_RawButtonRelease)
    return;
  const auto* raw = static_cast<const XIRawEvent*>(cookie.data);
  {
    std::lock_guard lock(m_mutex);
    m_time = raw->time;
  }
  m_master_pointer = raw->deviceid;
  if (cookie.evtype == XI_RawMotion) {
    m_motion_pending = true;
  } else {
    // The press happens where the pointer is now. Raw motion may not have
    // told: a warp (window managers, remote desktops, xdotool) makes none.
    query_position();
    button(static_cast<unsigned int>(raw->detail), cookie.evtype == XI_RawButtonPress);
  }
}

// The shift keys held are part of every pointer event. A change reaches
// the layer as a pointer event where the pointer is, since the position
// reported before may be newer than the key (it is asked of the server
// after the batch): a shift key pressed just before the pointer arrived
// must not be lost.
void RawPointer::modifiers_changed(uint32_t modifiers) {
  PointerEvent e;
  {
    std::lock_guard lock(m_mutex);
    if (m_state.modifiers == modifiers) return;
    m_state.modifiers = modifiers;
    e = PointerEvent{PointerEvent::Kind::kMove, 0, m_state, m_host.now_ms()};
  }
  if (m_watching) m_host.push(e);
}

bool RawPointer::flush_motion() {
  if (!m_motion_pending) return false;
  query_position();
  return true;
}

void RawPointer::query_position(bool report, bool with_buttons) {
  m_motion_pending = false;
  Window root = None, child = None;
  double root_x = 0, root_y = 0, win_x = 0, win_y = 0;
  XIButtonState buttons{};
  XIModifierState mods{};
  XIGroupState group{};
  if (!XIQueryPointer(m_display, m_master_pointer, m_root, &root, &child, &root_x, &root_y, &win_x, &win_y, &buttons,
                      &mods, &group))
    return;
  // The mask may be stale after a fast click: raw events' own details are
  // believed while they come.
  uint32_t held = 0;
  for (unsigned int b = 1; b <= 3; ++b)
    if (buttons.mask && static_cast<int>(b) < buttons.mask_len * 8 && XIMaskIsSet(buttons.mask, b))
      held |= pm_button(b);
  if (buttons.mask) XFree(buttons.mask);
  if (report) {
    move_to(static_cast<int>(root_x), static_cast<int>(root_y));
    return;
  }
  std::lock_guard lock(m_mutex);
  m_state.x = static_cast<int32_t>(root_x);
  m_state.y = m_host.screen_height() - 1 - static_cast<int32_t>(root_y);
  if (with_buttons) m_state.buttons = held;
}

void RawPointer::move_to(int x_root, int y_root) {
  PointerEvent e;
  {
    std::lock_guard lock(m_mutex);
    int32_t x = x_root, y = m_host.screen_height() - 1 - y_root;
    if (x == m_state.x && y == m_state.y) return;
    m_state.x = x;
    m_state.y = y;
    e = PointerEvent{PointerEvent::Kind::kMove, 0, m_state, m_host.now_ms()};
  }
  m_host.push(e);
}

void RawPointer::button(unsigned int x_button, bool down) {
  uint32_t b = pm_button(x_button);
  if (!b) return;
  PointerEvent e;
  {
    std::lock_guard lock(m_mutex);
    bool held = (m_state.buttons & b) != 0;
    // Also drops the release of a button not known to be down, so downs and ups of one button
    // alternate.
    if (held == down) return;  // a press we already know of
    if (down)
      m_state.buttons |= b;
    else
      m_state.buttons &= ~b;
    // Built after the mask has changed: a down event's state includes the button, an up event's no
    // longer does.
    e = PointerEvent{down ? PointerEvent::Kind::kDown : PointerEvent::Kind::kUp, b, m_state, m_host.now_ms()};
  }
  m_host.push(e);
}

void RawPointer::core_motion(int x_root, int y_root, Time time) {
  if (raw_events()) return;
  {
    std::lock_guard lock(m_mutex);
    m_time = time;
  }
  move_to(x_root, y_root);
}

void RawPointer::core_button(unsigned int x_button, bool down, int x_root, int y_root, Time time) {
  if (raw_events()) return;
  // The move goes out first, so the button event carries the position of the click.
  core_motion(x_root, y_root, time);
  button(x_button, down);
}

PointerState RawPointer::state() const {
  std::lock_guard lock(m_mutex);
  return m_state;
}

Time RawPointer::input_time() const {
  std::lock_guard lock(m_mutex);
  return m_time;
}

}  // namespace os2::desktop::x11
