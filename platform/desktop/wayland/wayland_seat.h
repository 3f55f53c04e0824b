// The seat: pointer and keyboard input on our surfaces. Pointer positions
// become desktop points through the frame PM has for the surface (or the
// place of a pointer sensor, pointer_sensors.h); buttons
// BTN_LEFT, BTN_RIGHT and BTN_MIDDLE are PM's 1, 2 and 3; the wheel is not
// used by the layer (as on X11). The pointer shows the user's cursor theme
// (XCURSOR_THEME, XCURSOR_SIZE) over our surfaces.
//
// Keys go through xkbcommon with the seat's keymap: characters as UTF-8
// would give them, the same virtual keys as on X11 (key_symbols.h), and
// Ctrl and Alt combinations keep the plain character for accelerators and
// mnemonics. The compositor leaves repeating to clients: a held key that
// repeats is sent again by a timer (the seat's delay and rate) that runs
// only while the key is down. Called under the connection's lock.
#pragma once

#include <wayland-client.h>

#include <cstdint>

#include "desktop/desktop.h"

struct wl_cursor_theme;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace os2::desktop::wayland {

class WaylandDesktop;
class WaylandSurface;

class Seat {
 public:
  // Binds the connection's seat, if it has one.
  explicit Seat(WaylandDesktop& desktop);
  ~Seat();
  Seat(const Seat&) = delete;
  Seat& operator=(const Seat&) = delete;

  wl_seat* seat() const { return m_seat; }
  // Serial of the latest button press or key on our surfaces (0: none),
  // for requests the compositor grants only in answer to input.
  uint32_t input_serial() const { return m_input_serial; }
  const PointerState& pointer_state() const { return m_state; }
  // Our surface under the pointer (null for none): where a drag starts.
  WaylandSurface* pointer_surface() const { return m_pointer_on; }
  // A grab of the compositor's (a drag) kept the release for itself.
  void buttons_released() { m_state.buttons = 0; }
  bool pointer_on_surface() const { return m_pointer_on != nullptr; }
  // The descriptor of the key repeat timer, readable when a repeat is due.
  int repeat_fd() const { return m_repeat_fd; }
  void repeat_due();
  // A surface is going away: input stops naming it.
  void forget(WaylandSurface* surface);
  void forget(wl_surface* sensor);

 private:
  static void on_capabilities(void* data, wl_seat*, uint32_t caps);
  static void on_name(void*, wl_seat*, const char*) {}

  static void on_pointer_enter(void* data, wl_pointer*, uint32_t serial, wl_surface* surface, wl_fixed_t x,
                               wl_fixed_t y);
  static void on_pointer_leave(void* data, wl_pointer*, uint32_t serial, wl_surface* surface);
  static void on_motion(void* data, wl_pointer*, uint32_t time, wl_fixed_t x, wl_fixed_t y);
  static void on_button(void* data, wl_pointer*, uint32_t serial, uint32_t time, uint32_t button, uint32_t state);
  static void on_axis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}
  static void on_frame(void*, wl_pointer*) {}
  static void on_axis_source(void*, wl_pointer*, uint32_t) {}
  static void on_axis_stop(void*, wl_pointer*, uint32_t, uint32_t) {}
  static void on_axis_discrete(void*, wl_pointer*, uint32_t, int32_t) {}

  static void on_keymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size);
  static void on_key_enter(void* data, wl_keyboard*, uint32_t serial, wl_surface* surface, wl_array* keys);
  static void on_key_leave(void* data, wl_keyboard*, uint32_t serial, wl_surface* surface);
  static void on_key(void* data, wl_keyboard*, uint32_t serial, uint32_t time, uint32_t key, uint32_t state);
  static void on_modifiers(void* data, wl_keyboard*, uint32_t serial, uint32_t depressed, uint32_t latched,
                           uint32_t locked, uint32_t group);
  static void on_repeat_info(void* data, wl_keyboard*, int32_t rate, int32_t delay);

  void pointer_at(wl_fixed_t x, wl_fixed_t y);
  void post_pointer(PointerEvent::Kind kind, uint32_t button);
  void set_cursor(uint32_t serial);
  void key(uint32_t code, bool down);
  void arm_repeat(uint32_t code);
  void stop_repeat();

  WaylandDesktop& m_desktop;
  wl_seat* m_seat = nullptr;
  wl_pointer* m_pointer = nullptr;
  wl_keyboard* m_keyboard = nullptr;
  WaylandSurface* m_pointer_on = nullptr;  // the surface under the pointer
  wl_surface* m_sensor = nullptr;          // or the pointer sensor
  PointerState m_state;                    // desktop point, buttons, shift keys
  uint32_t m_input_serial = 0;

  wl_cursor_theme* m_cursor_theme = nullptr;
  wl_surface* m_cursor = nullptr;
  int32_t m_hot_x = 0, m_hot_y = 0;

  xkb_context* m_xkb = nullptr;
  xkb_keymap* m_keymap = nullptr;
  xkb_state* m_keys = nullptr;   // the shift keys as held
  xkb_state* m_plain = nullptr;  // the same without Ctrl and Alt: the characters
  int32_t m_repeat_rate = 25, m_repeat_delay = 600;  // keys a second, milliseconds
  uint32_t m_repeating = 0;      // the evdev code of the key repeating, 0 for none
  int m_repeat_fd = -1;
};

}  // namespace os2::desktop::wayland
