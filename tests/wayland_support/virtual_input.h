// A virtual pointer and keyboard on a compositor's seat, for tests: the
// headless compositor has no input devices, so tests move, click and type
// through zwlr_virtual_pointer_manager_v1 and
// zwp_virtual_keyboard_manager_v1 on a connection of their own (sway), or
// through KWin's org_kde_kwin_fake_input. The virtual keyboard carries a
// US keymap of its own, which the compositor hands to the client it types
// into; fake input types key codes into KWin's own keymap (US by
// default), so modifiers go as their keys.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct wl_display;

namespace wayland_test {

class VirtualInput {
 public:
  struct State;  // the connection and its devices
  // Nothing, with *error set, when the compositor offers no virtual
  // devices.
  static std::unique_ptr<VirtualInput> open(const std::string& display, std::string* error);
  ~VirtualInput();
  VirtualInput(const VirtualInput&) = delete;
  VirtualInput& operator=(const VirtualInput&) = delete;

  // The pointer to a point of the layout (top-left origin, pixels) of the
  // given size.
  void move_to(int32_t x, int32_t y, int32_t layout_width, int32_t layout_height);
  // The same sent without waiting for the compositor (benchmarks that
  // count the wake-ups of the process).
  void send_move_to(int32_t x, int32_t y, int32_t layout_width, int32_t layout_height);
  // Linux's button codes (BTN_LEFT and on), here for tests that cannot
  // include its header beside the program's (its KEY_ names clash).
  static constexpr uint32_t kLeft = 0x110, kRight = 0x111, kMiddle = 0x112;
  void button(uint32_t code, bool down);
  // The key that gives `keysym` at its first level, with Shift, Ctrl and
  // Alt held as `modifiers` (bits 1, 2, 4) while it goes down and up.
  // False when the keymap has no such key.
  bool key(uint32_t keysym, uint32_t modifiers);
  // Holds or lets go of a key by keysym, without modifiers.
  bool key_state(uint32_t keysym, bool down);
  // Waits until the compositor has handled everything sent.
  void sync();

 private:
  explicit VirtualInput(std::unique_ptr<State> state);
  uint32_t time_ms() const;
  void send_modifiers(uint32_t modifiers);
  void send_key(uint32_t code, bool down);

  std::unique_ptr<State> m_s;
};

}  // namespace wayland_test
