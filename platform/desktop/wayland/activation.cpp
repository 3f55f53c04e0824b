// See activation.h.
#include "desktop/wayland/activation.h"

#include <condition_variable>
#include <mutex>

#include "desktop/wayland/wayland_connection.h"
#include "xdg-activation-v1-client-protocol.h"

namespace os2::desktop::wayland {

namespace {

// One request's answer, shared by the asking thread and the event thread.
struct Pending {
  std::mutex mutex;
  std::condition_variable done;
  // Empty until the compositor answers; the wait in token() tests it under `mutex`.
  std::optional<std::string> token;
};

void on_done(void* data, xdg_activation_token_v1*, const char* token) {
  auto* p = static_cast<Pending*>(data);
  {
    std::lock_guard lock(p->mutex);
    // Copies the text, as the `token` pointer is libwayland's and need not outlive this callback.
    p->token = token;
  }
  p->done.notify_all();
}

const xdg_activation_token_v1_listener kTokenListener = {on_done};

}  // namespace

std::unique_ptr<Activation> Activation::make(Connection& connection) {
  auto offered = connection.offered(xdg_activation_v1_interface.name);
  if (!offered) return nullptr;
  auto* activation = static_cast<xdg_activation_v1*>(
      wl_registry_bind(connection.registry(), offered->name, &xdg_activation_v1_interface, 1));
  return std::unique_ptr<Activation>(new Activation(connection, activation));
}

Activation::Activation(Connection& connection, xdg_activation_v1* activation)
    : m_c(connection), m_activation(activation) {}

Activation::~Activation() { xdg_activation_v1_destroy(m_activation); }

std::optional<std::string> Activation::token(uint32_t serial, wl_seat* seat, wl_surface* surface) {
  Pending pending;
  xdg_activation_token_v1* request = nullptr;
  {
    // Held only while the request is built and sent. Waiting with it held would keep the event
    // thread from reading the answer.
    auto lock = m_c.lock();
    // Leaves before a request object exists, so there is nothing to destroy.
    if (m_c.lost()) return std::nullopt;
    request = xdg_activation_v1_get_activation_token(m_activation);
    xdg_activation_token_v1_add_listener(request, &kTokenListener, &pending);
    if (serial && seat) xdg_activation_token_v1_set_serial(request, serial, seat);
    if (surface) xdg_activation_token_v1_set_surface(request, surface);
    // The serial and the surface must be set before the commit, which is what asks for the token.
    xdg_activation_token_v1_commit(request);
    m_c.flush();
  }
  std::optional<std::string> token;
  {
    std::unique_lock lock(pending.mutex);
    // The predicate covers an answer that came before the wait began, as well as spurious wakeups.
    // After kTokenWait the token is still empty and the caller gets nothing.
    pending.done.wait_for(lock, kTokenWait, [&] { return pending.token.has_value(); });
    token = pending.token;
  }
  // Destroyed under the connection's lock, so no answer can still be on
  // its way to `pending`.
  auto lock = m_c.lock();
  xdg_activation_token_v1_destroy(request);
  m_c.flush();
  return token;
}

void Activation::activate(const std::string& token, wl_surface* surface) {
  // Only queues the request; unlike token(), it does not flush the connection.
  xdg_activation_v1_activate(m_activation, token.c_str(), surface);
}

}  // namespace os2::desktop::wayland
