// A Wayland client that only shows a titled window, for tests that need
// other programs' windows on the compositor:
//   wayland_titled_window TITLE [APP_ID [WIDTHxHEIGHT]]
// One xdg toplevel with a plain grey shm buffer. Each line read on
// standard input becomes the window's new title. Exits 0 when the
// compositor closes the window or on SIGTERM/SIGINT, 1 when it cannot
// connect or the compositor lacks what it needs. Prints nothing.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/signalfd.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "xdg-shell-client-protocol.h"

namespace {

// Shows one window of a fixed size and keeps it alive from a single poll loop. main blocks the
// ending signals and connects, open_window binds the globals and asks for a first configure, and
// run then serves the compositor, the signals and standard input until one of them ends it. The
// listeners share this struct through their data pointer: the configure handler draws from it, and
// the close handler sets the flag that run tests.
struct Client {
  wl_display* display = nullptr;
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  xdg_wm_base* wm_base = nullptr;
  wl_surface* surface = nullptr;
  xdg_surface* xsurface = nullptr;
  xdg_toplevel* toplevel = nullptr;
  wl_buffer* buffer = nullptr;
  int32_t width = 320, height = 200;
  wl_registry* registry = nullptr;
  bool closed = false;
};

// Goes from the role objects down to the globals, since xdg-shell wants the toplevel gone before
// its xdg_surface, and that before the wl_surface and wm_base. The null checks let it follow an
// open_window that stopped halfway.
void destroy(Client& c) {
  if (c.toplevel != nullptr) xdg_toplevel_destroy(c.toplevel);
  if (c.xsurface != nullptr) xdg_surface_destroy(c.xsurface);
  if (c.surface != nullptr) wl_surface_destroy(c.surface);
  if (c.buffer != nullptr) wl_buffer_destroy(c.buffer);
  if (c.wm_base != nullptr) xdg_wm_base_destroy(c.wm_base);
  if (c.shm != nullptr) wl_shm_destroy(c.shm);
  if (c.compositor != nullptr) wl_compositor_destroy(c.compositor);
  if (c.registry != nullptr) wl_registry_destroy(c.registry);
}

// Runs inside open_window's roundtrip. A global that is not announced leaves its pointer null,
// which open_window tests afterwards.
void on_global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  auto* c = static_cast<Client*>(data);
  if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
    c->compositor = static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 1));
  } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
    c->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
  } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
    c->wm_base = static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
  }
}
// libwayland aborts on an event whose listener entry is null, so ignored events need a function
// too.
void on_global_remove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistry{on_global, on_global_remove};

void on_ping(void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); }
const xdg_wm_base_listener kWmBase{on_ping};

void on_surface_configure(void* data, xdg_surface* surface, uint32_t serial) {
  auto* c = static_cast<Client*>(data);
  // xdg-shell forbids attaching a buffer before the first configure, so the window gets its
  // content here, and the acknowledgement must precede the commit that answers it.
  xdg_surface_ack_configure(surface, serial);
  wl_surface_attach(c->surface, c->buffer, 0, 0);
  wl_surface_damage(c->surface, 0, 0, c->width, c->height);
  wl_surface_commit(c->surface);
}
const xdg_surface_listener kSurface{on_surface_configure};

// The suggested size is ignored: the window stays as large as its one buffer.
void on_toplevel_configure(void*, xdg_toplevel*, int32_t, int32_t, wl_array*) {}
void on_toplevel_close(void* data, xdg_toplevel*) { static_cast<Client*>(data)->closed = true; }
const xdg_toplevel_listener kToplevel{on_toplevel_configure, on_toplevel_close};

wl_buffer* grey_buffer(wl_shm* shm, int32_t width, int32_t height) {
  // Four bytes a pixel: 320x200 gives a stride of 1280 and a size of 256000 bytes.
  const int32_t stride = width * 4;
  const size_t size = static_cast<size_t>(stride) * static_cast<size_t>(height);
  const int fd = memfd_create("titled-window", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, static_cast<off_t>(size)) != 0) return nullptr;
  void* pixels = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (pixels == MAP_FAILED) {
    close(fd);
    return nullptr;
  }
  std::memset(pixels, 0x80, size);
  // The pixels live on in the memfd, so the mapping is needed just for the fill.
  munmap(pixels, size);
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(size));
  wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
  // The buffer keeps the pool's memory alive, and libwayland sent a duplicate of the descriptor,
  // so both can go now.
  wl_shm_pool_destroy(pool);
  close(fd);
  return buffer;
}

bool parse_size(const char* text, int32_t* width, int32_t* height) {
  int w = 0, h = 0;
  // The upper bound keeps grey_buffer's sizes within int32_t: 8192x8192 takes 268435456 bytes. The
  // outputs are untouched on failure, so "640" alone changes nothing.
  if (std::sscanf(text, "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0 || w > 8192 || h > 8192) return false;
  *width = w;
  *height = h;
  return true;
}

bool open_window(Client& c, const char* title, const char* app_id) {
  c.registry = wl_display_get_registry(c.display);
  wl_registry_add_listener(c.registry, &kRegistry, &c);
  // Waits until the registry has announced its globals; the listener has to be in place before.
  wl_display_roundtrip(c.display);
  if (c.compositor == nullptr || c.shm == nullptr || c.wm_base == nullptr) return false;
  xdg_wm_base_add_listener(c.wm_base, &kWmBase, nullptr);
  c.buffer = grey_buffer(c.shm, c.width, c.height);
  if (c.buffer == nullptr) return false;
  c.surface = wl_compositor_create_surface(c.compositor);
  c.xsurface = xdg_wm_base_get_xdg_surface(c.wm_base, c.surface);
  xdg_surface_add_listener(c.xsurface, &kSurface, &c);
  c.toplevel = xdg_surface_get_toplevel(c.xsurface);
  xdg_toplevel_add_listener(c.toplevel, &kToplevel, &c);
  xdg_toplevel_set_title(c.toplevel, title);
  if (app_id != nullptr) xdg_toplevel_set_app_id(c.toplevel, app_id);
  // A commit without a buffer asks for the first configure; on_surface_configure answers it once
  // run dispatches events.
  wl_surface_commit(c.surface);
  return wl_display_flush(c.display) >= 0;
}

// Complete lines read from standard input become the title; false at its
// end or on an error, after which it is no longer read.
bool read_titles(Client& c, std::string& pending) {
  char chunk[512];
  const ssize_t n = read(STDIN_FILENO, chunk, sizeof chunk);
  // An interrupted read keeps standard input open; end of input and other errors close it for run.
  if (n <= 0) return n < 0 && errno == EINTR;
  pending.append(chunk, static_cast<size_t>(n));
  // A chunk may hold several lines or part of one: "a\nb\nc" sets a, then b, and leaves c pending
  // for the next read.
  for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
    xdg_toplevel_set_title(c.toplevel, pending.substr(0, end).c_str());
  }
  return true;
}

int run(Client& c, int signals) {
  std::string pending;
  bool stdin_open = true;
  while (!c.closed) {
    while (wl_display_prepare_read(c.display) != 0) wl_display_dispatch_pending(c.display);
    // EAGAIN means the socket is full for now; the rest goes out on a later pass.
    if (wl_display_flush(c.display) < 0 && errno != EAGAIN) return 1;
    // poll skips a negative descriptor, so a finished standard input, which would report its
    // hang-up at once each time, does not make the loop spin.
    pollfd fds[3] = {{wl_display_get_fd(c.display), POLLIN, 0}, {signals, POLLIN, 0},
                     {stdin_open ? STDIN_FILENO : -1, POLLIN, 0}};
    // After a successful prepare_read, each way on must either read or cancel. An interrupted poll
    // leaves revents at zero and so takes the cancel branch below.
    if (poll(fds, 3, -1) < 0 && errno != EINTR) {
      wl_display_cancel_read(c.display);
      return 1;
    }
    if ((fds[0].revents & POLLIN) != 0) {
      if (wl_display_read_events(c.display) < 0) return 1;
    } else {
      wl_display_cancel_read(c.display);
    }
    if ((fds[0].revents & (POLLERR | POLLHUP)) != 0) return 1;
    if (wl_display_dispatch_pending(c.display) < 0) return 1;
    // The signal is never read from the descriptor, as its arrival alone ends the program.
    if ((fds[1].revents & POLLIN) != 0) return 0;
    // A hang-up can come with data still in the pipe, so it is read as well until read reports the
    // end.
    if ((fds[2].revents & (POLLIN | POLLHUP)) != 0) stdin_open = read_titles(c, pending);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Wrong arguments exit with 2, apart from the 1 of a failed connection.
  if (argc < 2 || argc > 4) return 2;
  Client c;
  if (argc == 4 && !parse_size(argv[3], &c.width, &c.height)) return 2;
  sigset_t mask;
  sigemptyset(&mask);
  sigaddset(&mask, SIGTERM);
  sigaddset(&mask, SIGINT);
  // Unblocked, these signals would kill the process by default instead of showing up on the
  // signalfd.
  sigprocmask(SIG_BLOCK, &mask, nullptr);
  const int signals = signalfd(-1, &mask, SFD_CLOEXEC);
  c.display = wl_display_connect(nullptr);
  if (signals < 0 || c.display == nullptr) return 1;
  const int status = open_window(c, argv[1], argc >= 3 ? argv[2] : nullptr) ? run(c, signals) : 1;
  // The proxies belong to the connection and have to go before it is closed.
  destroy(c);
  wl_display_disconnect(c.display);
  return status;
}
