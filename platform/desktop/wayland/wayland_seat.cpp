// See wayland_seat.h.
#include "desktop/wayland/wayland_seat.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <sys/timerfd.h>
#include <unistd.h>
#include <wayland-cursor.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "desktop/key_symbols.h"
#include "desktop/wayland/pointer_sensors.h"
#include "desktop/wayland/wayland_desktop.h"
#include "desktop/wayland/wayland_surface.h"

namespace os2::desktop::wayland {

namespace {

uint32_t pm_button(uint32_t evdev) {
  switch (evdev) {
    case BTN_LEFT: return kButton1;
    case BTN_RIGHT: return kButton2;
    case BTN_MIDDLE: return kButton3;
    // Zero makes on_button() drop the event, so other buttons neither change the held state nor
    // reach PM.
    default: return 0;
  }
}

// The nanoseconds must stay below one second, hence the split: 1500 ms becomes 1 s and 500000000
// ns.
timespec ms_to_timespec(int32_t ms) { return {ms / 1000, static_cast<long>(ms % 1000) * 1000000L}; }

}  // namespace

Seat::Seat(WaylandDesktop& desktop) : m_desktop(desktop) {
  m_xkb = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  m_repeat_fd = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
  Connection& c = desktop.connection();
  // Without a seat no pointer or keyboard is ever created, and seat() stays null.
  if (!c.globals().seat_name) return;
  // Version 5 is the highest whose pointer events the listener table in on_capabilities() covers.
  // A higher one could send events without a handler.
  m_seat = static_cast<wl_seat*>(wl_registry_bind(c.registry(), c.globals().seat_name, &wl_seat_interface,
                                                  std::min(c.globals().seat_version, 5u)));
  // The library keeps the address of the table rather than a copy, so it has to be static. The
  // other listeners here follow the same rule.
  static const wl_seat_listener listener = {&Seat::on_capabilities, &Seat::on_name};
  wl_seat_add_listener(m_seat, &listener, this);
}

Seat::~Seat() {
  if (m_pointer) wl_pointer_destroy(m_pointer);
  if (m_keyboard) wl_keyboard_destroy(m_keyboard);
  if (m_seat) wl_seat_destroy(m_seat);
  // The cursor surface goes before the theme, which owns the buffer attached to it.
  if (m_cursor) wl_surface_destroy(m_cursor);
  if (m_cursor_theme) wl_cursor_theme_destroy(m_cursor_theme);
  if (m_plain) xkb_state_unref(m_plain);
  if (m_keys) xkb_state_unref(m_keys);
  if (m_keymap) xkb_keymap_unref(m_keymap);
  if (m_xkb) xkb_context_unref(m_xkb);
  if (m_repeat_fd >= 0) close(m_repeat_fd);
}

void Seat::forget(WaylandSurface* surface) {
  // pointer_at() reads the frame through this pointer, so it must not outlive the surface.
  if (m_pointer_on == surface) m_pointer_on = nullptr;
}

void Seat::forget(wl_surface* sensor) {
  if (m_sensor == sensor) m_sensor = nullptr;
}

// The seat gains or loses a pointer or keyboard (a virtual one in tests).
void Seat::on_capabilities(void* data, wl_seat* seat, uint32_t caps) {
  auto* s = static_cast<Seat*>(data);
  // Each event carries the full set of capabilities, so it is compared with the devices already
  // held: only a difference creates or releases one.
  bool pointer = caps & WL_SEAT_CAPABILITY_POINTER, keyboard = caps & WL_SEAT_CAPABILITY_KEYBOARD;
  if (pointer && !s->m_pointer) {
    s->m_pointer = wl_seat_get_pointer(seat);
    static const wl_pointer_listener listener = {
        &Seat::on_pointer_enter, &Seat::on_pointer_leave, &Seat::on_motion,      &Seat::on_button,
        &Seat::on_axis,          &Seat::on_frame,         &Seat::on_axis_source, &Seat::on_axis_stop,
        &Seat::on_axis_discrete};
    wl_pointer_add_listener(s->m_pointer, &listener, s);
  } else if (!pointer && s->m_pointer) {
    wl_pointer_release(s->m_pointer);
    s->m_pointer = nullptr;
    // Once the pointer is released no leave event will arrive to clear these two.
    s->m_pointer_on = nullptr;
    s->m_sensor = nullptr;
  }
  if (keyboard && !s->m_keyboard) {
    s->m_keyboard = wl_seat_get_keyboard(seat);
    static const wl_keyboard_listener listener = {&Seat::on_keymap,    &Seat::on_key_enter, &Seat::on_key_leave,
                                                  &Seat::on_key,       &Seat::on_modifiers, &Seat::on_repeat_info};
    wl_keyboard_add_listener(s->m_keyboard, &listener, s);
  } else if (!keyboard && s->m_keyboard) {
    wl_keyboard_release(s->m_keyboard);
    s->m_keyboard = nullptr;
    // The key-up of a held key can no longer arrive, so the timer has to be stopped here.
    s->stop_repeat();
  }
}

// ---- Pointer ----------------------------------------------------------------------

void Seat::pointer_at(wl_fixed_t x, wl_fixed_t y) {
  if (m_sensor) {
    PointerSensors* sensors = m_desktop.sensors();
    // When the sensor gives no point, the last known position stays.
    if (auto p = sensors ? sensors->point_on(m_sensor, x, y) : std::nullopt) m_state.x = p->x, m_state.y = p->y;
    return;
  }
  if (!m_pointer_on) return;
  const Rect& f = m_pointer_on->info().frame;
  m_state.x = f.x + wl_fixed_to_int(x);
  // Wayland counts y down from the top, PM up from the bottom. With a frame at y 100 and 200 high,
  // surface row 0 becomes 299 and row 199 becomes 100.
  m_state.y = f.y + f.cy - 1 - wl_fixed_to_int(y);
}

void Seat::post_pointer(PointerEvent::Kind kind, uint32_t button) {
  // The event carries m_state as it stands, so callers update position and buttons before they
  // call this.
  m_desktop.post(PointerEvent{kind, button, m_state, m_desktop.now_ms()});
}

void Seat::on_pointer_enter(void* data, wl_pointer*, uint32_t serial, wl_surface* surface, wl_fixed_t x,
                            wl_fixed_t y) {
  auto* s = static_cast<Seat*>(data);
  s->m_pointer_on = s->m_desktop.surface_of(surface);
  PointerSensors* sensors = s->m_desktop.sensors();
  // The point itself is not used: getting one at 0,0 shows that the surface is a sensor.
  s->m_sensor = sensors && sensors->point_on(surface, 0, 0) ? surface : nullptr;
  // The compositor forgets the cursor image between visits and accepts a new one only with the
  // serial of this enter, so it is set each time.
  s->set_cursor(serial);
  s->pointer_at(x, y);
  if (s->m_pointer_on || s->m_sensor) s->post_pointer(PointerEvent::Kind::kMove, 0);
}

// Leaving a sensor moves the pointer off its place as far as the layer
// knows: where it went no surface of ours can say.
void Seat::on_pointer_leave(void* data, wl_pointer*, uint32_t, wl_surface*) {
  auto* s = static_cast<Seat*>(data);
  s->m_pointer_on = nullptr;
  if (!s->m_sensor) return;
  PointerSensors* sensors = s->m_desktop.sensors();
  // The sensor is asked before m_sensor is cleared, since the question needs it.
  auto off = sensors ? sensors->point_off(s->m_sensor) : std::nullopt;
  s->m_sensor = nullptr;
  if (!off) return;
  s->m_state.x = off->x, s->m_state.y = off->y;
  s->post_pointer(PointerEvent::Kind::kMove, 0);
}

void Seat::on_motion(void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
  auto* s = static_cast<Seat*>(data);
  if (!s->m_pointer_on && !s->m_sensor) return;
  s->pointer_at(x, y);
  s->post_pointer(PointerEvent::Kind::kMove, 0);
}

void Seat::on_button(void* data, wl_pointer*, uint32_t serial, uint32_t, uint32_t button, uint32_t state) {
  auto* s = static_cast<Seat*>(data);
  uint32_t pm = pm_button(button);
  if (!pm) return;
  bool down = state == WL_POINTER_BUTTON_STATE_PRESSED;
  if (down) {
    // Only presses are recorded, as the requests that use this serial must answer a press, not a
    // release.
    s->m_input_serial = serial;
    // The held buttons change before the event is posted, so a down event already includes its own
    // button and an up event no longer does.
    s->m_state.buttons |= pm;
  } else {
    s->m_state.buttons &= ~pm;
  }
  // A release that ends a press begun on our surface comes even when the
  // pointer left it; one without a surface (after a compositor's move)
  // only updates what is held.
  if (!s->m_pointer_on && !s->m_sensor) return;
  s->post_pointer(down ? PointerEvent::Kind::kDown : PointerEvent::Kind::kUp, pm);
}

void Seat::set_cursor(uint32_t serial) {
  if (!m_cursor_theme) {
    const char* size = std::getenv("XCURSOR_SIZE");
    // An unset, non-numeric or non-positive size ends up as the default of 24 below.
    int px = size ? std::atoi(size) : 0;
    m_cursor_theme = wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), px > 0 ? px : 24,
                                          m_desktop.connection().globals().shm);
    // The theme stays null after a failed load, so the next enter tries again. A theme that loads
    // but has neither cursor name is kept, and the compositor's cursor is left alone.
    if (!m_cursor_theme) return;
    wl_cursor* cursor = wl_cursor_theme_get_cursor(m_cursor_theme, "left_ptr");
    if (!cursor) cursor = wl_cursor_theme_get_cursor(m_cursor_theme, "default");
    if (!cursor || cursor->image_count == 0) return;
    // Only the first image is used, so an animated cursor stands still.
    wl_cursor_image* image = cursor->images[0];
    // The surface is made and filled once. Later enters only hand it over again with the stored
    // hot spot.
    m_cursor = wl_compositor_create_surface(m_desktop.connection().globals().compositor);
    wl_surface_attach(m_cursor, wl_cursor_image_get_buffer(image), 0, 0);
    wl_surface_damage(m_cursor, 0, 0, static_cast<int32_t>(image->width), static_cast<int32_t>(image->height));
    wl_surface_commit(m_cursor);
    m_hot_x = static_cast<int32_t>(image->hotspot_x), m_hot_y = static_cast<int32_t>(image->hotspot_y);
  }
  if (m_cursor) wl_pointer_set_cursor(m_pointer, serial, m_cursor, m_hot_x, m_hot_y);
}

// ---- Keyboard ---------------------------------------------------------------------

void Seat::on_keymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
  auto* s = static_cast<Seat*>(data);
  if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
    // The descriptor belongs to the client once received, so every path has to close it.
    close(fd);
    return;
  }
  void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  // The mapping stays valid after its descriptor is closed.
  close(fd);
  if (text == MAP_FAILED) return;
  // The text may end with its NUL.
  const char* keymap_text = static_cast<const char*>(text);
  // strnlen() stops at the NUL or at the mapped size, so a text without a NUL is not read past its
  // end.
  xkb_keymap* keymap = xkb_keymap_new_from_buffer(s->m_xkb, keymap_text, strnlen(keymap_text, size),
                                                  XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
  munmap(text, size);
  // A keymap that doesn't compile leaves the former one and its states in use.
  if (!keymap) return;
  if (s->m_plain) xkb_state_unref(s->m_plain);
  if (s->m_keys) xkb_state_unref(s->m_keys);
  if (s->m_keymap) xkb_keymap_unref(s->m_keymap);
  s->m_keymap = keymap;
  // Both states start with no modifiers held. on_modifiers() fills them in.
  s->m_keys = xkb_state_new(keymap);
  s->m_plain = xkb_state_new(keymap);
}

void Seat::on_key_enter(void* data, wl_keyboard*, uint32_t, wl_surface* surface, wl_array*) {
  auto* s = static_cast<Seat*>(data);
  // The array of keys already held is ignored, so a key pressed elsewhere posts no down event
  // here.
  s->m_desktop.keyboard_focus(s->m_desktop.surface_of(surface), true);
}

void Seat::on_key_leave(void* data, wl_keyboard*, uint32_t, wl_surface* surface) {
  auto* s = static_cast<Seat*>(data);
  // The release will go to another client, so a key still held would otherwise repeat without end.
  s->stop_repeat();
  // Without the keyboard the shift keys are no longer known (a pointer
  // sensor never has it).
  s->m_state.modifiers = 0;
  s->m_desktop.keyboard_focus(s->m_desktop.surface_of(surface), false);
}

void Seat::on_modifiers(void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched, uint32_t locked,
                        uint32_t group) {
  auto* s = static_cast<Seat*>(data);
  if (!s->m_keys) return;
  xkb_state_update_mask(s->m_keys, depressed, latched, locked, 0, 0, group);
  // Each modifier's index in the keymap is its bit in the masks: indexes 2 and 3 would give a mask
  // of 12.
  xkb_mod_mask_t ctrl_alt = (1u << xkb_keymap_mod_get_index(s->m_keymap, XKB_MOD_NAME_CTRL)) |
                            (1u << xkb_keymap_mod_get_index(s->m_keymap, XKB_MOD_NAME_ALT));
  // With these bits gone Ctrl+C looks up as a plain c instead of a control character, while Shift,
  // locks and layout still count.
  xkb_state_update_mask(s->m_plain, depressed & ~ctrl_alt, latched & ~ctrl_alt, locked & ~ctrl_alt, 0, 0, group);
  uint32_t m = 0;
  auto active = [&](const char* name) {
    // The call returns a negative value for a name the keymap lacks, and the test against zero
    // counts that as not held.
    return xkb_state_mod_name_is_active(s->m_keys, name, XKB_STATE_MODS_EFFECTIVE) > 0;
  };
  if (active(XKB_MOD_NAME_SHIFT)) m |= kShift;
  if (active(XKB_MOD_NAME_CTRL)) m |= kCtrl;
  if (active(XKB_MOD_NAME_ALT)) m |= kAlt;
  s->m_state.modifiers = m;
}

void Seat::on_repeat_info(void* data, wl_keyboard*, int32_t rate, int32_t delay) {
  auto* s = static_cast<Seat*>(data);
  // A timer already running keeps its old timing; the new values apply from the next key press.
  s->m_repeat_rate = rate, s->m_repeat_delay = delay;
}

void Seat::on_key(void* data, wl_keyboard*, uint32_t serial, uint32_t, uint32_t key, uint32_t state) {
  auto* s = static_cast<Seat*>(data);
  bool down = state == WL_KEYBOARD_KEY_STATE_PRESSED;
  if (down) s->m_input_serial = serial;
  uint32_t code = key + 8;  // evdev to xkb
  s->key(code, down);
  // The latest repeating key takes over the timer. A press of Shift, which normally doesn't
  // repeat, leaves a held letter repeating, and so does the release of any other key.
  if (down)
    s->arm_repeat(code);
  else if (code == s->m_repeating)
    s->stop_repeat();
}

void Seat::key(uint32_t code, bool down) {
  // There is no state until a keymap has arrived, and keys before that are dropped.
  if (!m_plain) return;
  uint32_t sym = xkb_state_key_get_one_sym(m_plain, code);
  uint32_t character = 0;
  char text[16];
  int length = xkb_state_key_get_utf8(m_plain, code, text, sizeof text);
  // The length is what the text needs, even if the buffer was too small, so a cut-off text is
  // refused.
  if (length > 0 && length < static_cast<int>(sizeof text)) character = first_code_point(text, length);
  if (!character) character = character_of(sym);
  // The virtual key is chosen with the modifiers really held, Ctrl and Alt included, unlike the
  // character.
  uint32_t vk = virtual_key_of(sym, m_state.modifiers);
  // A key that gives neither a character nor a virtual key posts nothing.
  if (!character && !vk) return;
  m_desktop.post(KeyEvent{character, vk, m_state.modifiers, !down, m_desktop.now_ms()});
}

// ---- Repeat -----------------------------------------------------------------------

void Seat::arm_repeat(uint32_t code) {
  if (m_repeat_rate <= 0 || !m_keymap || !xkb_keymap_key_repeats(m_keymap, code)) return;
  m_repeating = code;
  // The interval comes first, then the first delay. The initial 25 a second and 600 ms give a
  // repeat every 40 ms after 600 ms. A delay of zero would disarm the timer, hence at least 1 ms.
  itimerspec when{ms_to_timespec(1000 / m_repeat_rate), ms_to_timespec(std::max(1, m_repeat_delay))};
  timerfd_settime(m_repeat_fd, 0, &when, nullptr);
}

void Seat::stop_repeat() {
  m_repeating = 0;
  // An all-zero setting disarms the timer.
  itimerspec off{};
  timerfd_settime(m_repeat_fd, 0, &off, nullptr);
}

// PM sees a repeated key as downs with no up between them, as on X11.
void Seat::repeat_due() {
  uint64_t expirations = 0;
  // Reading also resets the descriptor, which would otherwise stay readable. It doesn't block, so
  // a call with nothing due returns here.
  if (read(m_repeat_fd, &expirations, sizeof expirations) <= 0 || !m_repeating) return;
  // One event is sent however many expirations were counted, so a late call doesn't cause a burst.
  // The character is looked up afresh, so a Shift pressed meanwhile takes effect.
  key(m_repeating, true);
}

}  // namespace os2::desktop::wayland
