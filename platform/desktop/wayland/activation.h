// xdg_activation_v1 tokens for the programs the layer opens, so the
// compositor lets a program started on the user's click take the focus:
// the token is asked for with the serial of the latest input on our
// surfaces and the surface with the keyboard, and handed to the program
// as XDG_ACTIVATION_TOKEN. The compositor answers within a round trip,
// which the asking thread waits for (bounded by kTokenWait, the
// connection not held meanwhile: the event thread reads the answer);
// without an answer the program starts without a token.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct wl_seat;
struct wl_surface;
struct xdg_activation_v1;

namespace os2::desktop::wayland {

class Connection;

inline constexpr std::chrono::milliseconds kTokenWait{1000};

class Activation {
 public:
  // Nothing when the compositor offers no xdg_activation_v1.
  static std::unique_ptr<Activation> make(Connection& connection);
  ~Activation();
  Activation(const Activation&) = delete;
  Activation& operator=(const Activation&) = delete;

  // Called without the connection's lock, from any thread but the event
  // thread. `serial` 0 and a null `seat` or `surface` are left out of the
  // request.
  std::optional<std::string> token(uint32_t serial, wl_seat* seat, wl_surface* surface);
  // Asks the compositor to give `surface` the focus; call under the
  // connection's lock.
  void activate(const std::string& token, wl_surface* surface);

 private:
  Activation(Connection& connection, xdg_activation_v1* activation);

  Connection& m_c;
  xdg_activation_v1* m_activation;
};

}  // namespace os2::desktop::wayland
