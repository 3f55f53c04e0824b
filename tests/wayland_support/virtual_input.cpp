// See virtual_input.h.
#include "virtual_input.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <chrono>
#include <cstring>

#include "fake-input-client-protocol.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace wayland_test {

// Plays a user's pointer and keyboard over a Wayland connection of its own. open binds what the
// compositor offers and settles on one of two ways, virtual devices or KWin's fake input; from
// then on a non-null fake tells the sending methods which to use. Both ways look up keys in the
// same US keymap. The send_ methods queue requests, and sync waits until the compositor has
// handled them. This state owns all the handles, so dropping it at any point of open cleans up.
struct VirtualInput::State {
  wl_display* display = nullptr;
  wl_registry* registry = nullptr;
  wl_seat* seat = nullptr;
  zwlr_virtual_pointer_manager_v1* pointer_manager = nullptr;
  zwp_virtual_keyboard_manager_v1* keyboard_manager = nullptr;
  zwlr_virtual_pointer_v1* pointer = nullptr;
  zwp_virtual_keyboard_v1* keyboard = nullptr;
  org_kde_kwin_fake_input* fake = nullptr;  // KWin's instead of the two above
  uint32_t fake_modifiers = 0;              // held through fake input, as send_modifiers' bits
  xkb_context* xkb = nullptr;
  xkb_keymap* keymap = nullptr;

  ~State() {
    if (pointer) zwlr_virtual_pointer_v1_destroy(pointer);
    if (keyboard) zwp_virtual_keyboard_v1_destroy(keyboard);
    if (pointer_manager) zwlr_virtual_pointer_manager_v1_destroy(pointer_manager);
    // Frees the proxy on this side and sends the compositor nothing.
    if (keyboard_manager) wl_proxy_destroy(reinterpret_cast<wl_proxy*>(keyboard_manager));
    if (fake) org_kde_kwin_fake_input_destroy(fake);
    if (seat) wl_seat_destroy(seat);
    if (registry) wl_registry_destroy(registry);
    if (display) {
      // Lets the compositor handle the destroy requests above before the connection goes.
      wl_display_roundtrip(display);
      wl_display_disconnect(display);
    }
    if (keymap) xkb_keymap_unref(keymap);
    if (xkb) xkb_context_unref(xkb);
  }
};

namespace {

// Fills the state during open's first roundtrip; what is not announced stays null.
void on_global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  auto* s = static_cast<VirtualInput::State*>(data);
  std::string i = interface;
  // With several seats, the first one announced is used.
  if (i == wl_seat_interface.name && !s->seat)
    s->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  if (i == zwlr_virtual_pointer_manager_v1_interface.name)
    s->pointer_manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
  if (i == zwp_virtual_keyboard_manager_v1_interface.name)
    s->keyboard_manager = static_cast<zwp_virtual_keyboard_manager_v1*>(
        wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
  if (i == org_kde_kwin_fake_input_interface.name)  // v4: absolute motion and keys
    s->fake = static_cast<org_kde_kwin_fake_input*>(
        wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4));
}
void on_global_remove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistry = {on_global, on_global_remove};

// Shift, Ctrl and Alt (bits 1, 2, 4) as the keymap's modifier mask.
uint32_t mask_of(xkb_keymap* keymap, uint32_t modifiers) {
  // The keymap numbers its modifiers itself: Shift is index 0 and Ctrl index 2, so modifiers 3
  // gives 1 | 4 = 5.
  uint32_t mask = 0;
  if (modifiers & 1) mask |= 1u << xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_SHIFT);
  if (modifiers & 2) mask |= 1u << xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_CTRL);
  if (modifiers & 4) mask |= 1u << xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_ALT);
  return mask;
}

// The keycode whose first level gives `sym`, 0 for none.
uint32_t keycode_of(xkb_keymap* keymap, uint32_t sym) {
  for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap); code <= xkb_keymap_max_keycode(keymap); ++code) {
    const xkb_keysym_t* syms = nullptr;
    // Looks at the first layout, unshifted: a is found, but A is not and has to be asked for as a
    // with Shift. Where several keys give the symbol, the lowest code wins.
    int n = xkb_keymap_key_get_syms_by_level(keymap, code, 0, 0, &syms);
    for (int i = 0; i < n; ++i)
      if (syms[i] == sym) return code;
  }
  return 0;
}

}  // namespace

std::unique_ptr<VirtualInput> VirtualInput::open(const std::string& display, std::string* error) {
  auto s = std::make_unique<State>();
  s->display = wl_display_connect(display.c_str());
  if (!s->display) {
    *error = "cannot connect to " + display;
    return nullptr;
  }
  s->registry = wl_display_get_registry(s->display);
  wl_registry_add_listener(s->registry, &kRegistry, s.get());
  wl_display_roundtrip(s->display);
  // The virtual devices need all three globals; with one missing, fake input has to do alone.
  bool virtual_devices = s->seat && s->pointer_manager && s->keyboard_manager;
  if (!virtual_devices && !s->fake) {
    *error = "the compositor offers no seat or no virtual pointer and keyboard, nor fake input";
    return nullptr;
  }
  if (virtual_devices && s->fake) {  // the virtual devices, where both are offered
    org_kde_kwin_fake_input_destroy(s->fake);
    s->fake = nullptr;
  }
  if (virtual_devices) {
    s->pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(s->pointer_manager, s->seat);
    s->keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(s->keyboard_manager, s->seat);
  } else {
    // Fake input takes no events from a client that has not introduced itself first.
    org_kde_kwin_fake_input_authenticate(s->fake, "Quenvale tests", "plays the user");
  }
  s->xkb = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  // The names left null fall back to xkbcommon's defaults.
  xkb_rule_names names{};
  names.layout = "us";
  s->keymap = xkb_keymap_new_from_names(s->xkb, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
  // The text is allocated for the caller, so both ways below free it.
  char* text = s->keymap ? xkb_keymap_get_as_string(s->keymap, XKB_KEYMAP_FORMAT_TEXT_V1) : nullptr;
  if (!text) {
    *error = "no US keymap";
    return nullptr;
  }
  if (!s->keyboard) {  // fake input: the keymap only finds key codes
    free(text);
    // A compositor that refuses ends the connection with an error, which shows as a failed
    // roundtrip.
    if (wl_display_roundtrip(s->display) < 0) {
      *error = "the compositor refused fake input";
      return nullptr;
    }
    return std::unique_ptr<VirtualInput>(new VirtualInput(std::move(s)));
  }
  // The terminating zero is part of the size handed over.
  size_t size = std::strlen(text) + 1;
  int fd = memfd_create("keymap", MFD_CLOEXEC);
  bool written = fd >= 0 && write(fd, text, size) == static_cast<ssize_t>(size);
  free(text);
  if (!written) {
    if (fd >= 0) close(fd);
    *error = "cannot hand over the keymap";
    return nullptr;
  }
  // The protocol wants a keymap before any key or modifiers request, so it goes out before open
  // returns the object.
  zwp_virtual_keyboard_v1_keymap(s->keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, static_cast<uint32_t>(size));
  // The queued request holds a duplicate of the descriptor, so ours can be closed before anything
  // is sent.
  close(fd);
  if (wl_display_roundtrip(s->display) < 0) {
    *error = "the compositor refused the virtual devices";
    return nullptr;
  }
  // make_unique cannot reach the private constructor, hence the plain new.
  return std::unique_ptr<VirtualInput>(new VirtualInput(std::move(s)));
}

VirtualInput::VirtualInput(std::unique_ptr<State> state) : m_s(std::move(state)) {}
// Defined here, where State is complete, because the header just declares it and unique_ptr needs
// the full type to delete it.
VirtualInput::~VirtualInput() = default;

// Milliseconds of the steady clock cut to 32 bits, so the value wraps after about 49.7 days; it
// serves to order events, not to tell the time.
uint32_t VirtualInput::time_ms() const {
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

void VirtualInput::move_to(int32_t x, int32_t y, int32_t layout_width, int32_t layout_height) {
  send_move_to(x, y, layout_width, layout_height);
  sync();
}

void VirtualInput::send_move_to(int32_t x, int32_t y, int32_t layout_width, int32_t layout_height) {
  // Fake input takes the point in layout coordinates, as 24.8 fixed point (640 becomes 163840),
  // and ignores the layout size.
  if (m_s->fake) {
    org_kde_kwin_fake_input_pointer_motion_absolute(m_s->fake, wl_fixed_from_int(x), wl_fixed_from_int(y));
    wl_display_flush(m_s->display);
    return;
  }
  // The point goes as a fraction of the given size: x 640 of 1280 is the middle of the layout. A
  // wrong size therefore lands elsewhere.
  zwlr_virtual_pointer_v1_motion_absolute(m_s->pointer, time_ms(), static_cast<uint32_t>(x), static_cast<uint32_t>(y),
                                          static_cast<uint32_t>(layout_width), static_cast<uint32_t>(layout_height));
  // The frame closes the group of pointer events that belong together; motion and buttons each end
  // with one.
  zwlr_virtual_pointer_v1_frame(m_s->pointer);
  wl_display_flush(m_s->display);
}

// Sends one half of a click and waits for it; the caller sends the release with a second call.
void VirtualInput::button(uint32_t code, bool down) {
  if (m_s->fake) {
    org_kde_kwin_fake_input_button(m_s->fake, code,
                                   down ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
    sync();
    return;
  }
  zwlr_virtual_pointer_v1_button(m_s->pointer, time_ms(), code,
                                 down ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
  zwlr_virtual_pointer_v1_frame(m_s->pointer);
  sync();
}

void VirtualInput::send_modifiers(uint32_t modifiers) {
  if (!m_s->fake) {
    // Replaces the whole set of pressed modifiers, with nothing latched or locked and the first
    // layout, so 0 lets go of all of them.
    zwp_virtual_keyboard_v1_modifiers(m_s->keyboard, mask_of(m_s->keymap, modifiers), 0, 0, 0);
    return;
  }
  const uint32_t keys[] = {XKB_KEY_Shift_L, XKB_KEY_Control_L, XKB_KEY_Alt_L};
  // Fake input has no such request, so just the keys that differ are sent: going from 1 (Shift) to
  // 6 (Ctrl and Alt) releases Shift and presses the other two.
  for (uint32_t bit = 0; bit < 3; ++bit) {
    bool want = modifiers & (1u << bit), held = m_s->fake_modifiers & (1u << bit);
    if (want != held) send_key(keycode_of(m_s->keymap, keys[bit]), want);
  }
  // Must match what was really sent, as the next call works out its changes from it.
  m_s->fake_modifiers = modifiers;
}

// `code`: xkb's, which counts from 8 above the kernel's.
void VirtualInput::send_key(uint32_t code, bool down) {
  // Both ways expect the kernel's code: a has 38 in the keymap and goes out as 30.
  uint32_t state = down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED;
  if (m_s->fake)
    org_kde_kwin_fake_input_keyboard_key(m_s->fake, code - 8, state);
  else
    zwp_virtual_keyboard_v1_key(m_s->keyboard, time_ms(), code - 8, state);
}

bool VirtualInput::key_state(uint32_t keysym, bool down) {
  uint32_t code = keycode_of(m_s->keymap, keysym);
  // Nothing has been sent at this point, so a false leaves the keyboard as it was.
  if (!code) return false;
  send_key(code, down);
  sync();
  return true;
}

bool VirtualInput::key(uint32_t keysym, uint32_t modifiers) {
  // Checked before the modifiers go down, so an unknown key does not leave them held.
  if (!keycode_of(m_s->keymap, keysym)) return false;
  if (modifiers) send_modifiers(modifiers);
  key_state(keysym, true);
  key_state(keysym, false);
  if (modifiers) send_modifiers(0);
  // key_state has already waited for the key itself; this covers the release of the modifiers sent
  // after it.
  sync();
  return true;
}

void VirtualInput::sync() { wl_display_roundtrip(m_s->display); }

}  // namespace wayland_test
