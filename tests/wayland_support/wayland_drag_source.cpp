// A small Wayland drag source for tests, so drops reach our surfaces
// without a file manager. It shows a window titled TITLE; when a button
// goes down on it (the virtual pointer), it starts a drag offering the
// URIs as TYPE, serves the data to the target and waits for the end:
//
//   wayland_drag_source [--type TYPE] [--lines N] TITLE URI...
//
// --type offers another type instead of text/uri-list; --lines repeats the
// URIs in turn until the list has N lines (more than a command line holds).
// It prints "target TYPE" (or "target none") whenever the compositor says
// what the target under the pointer would take.
// Exit status: 0 dropped and finished, 1 cancelled (refused, or dropped
// nowhere), 3 no drag within 30 seconds, 4 wrong arguments or no
// compositor.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "xdg-shell-client-protocol.h"

namespace {

constexpr int32_t kWidth = 200, kHeight = 150;

struct Client {
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  xdg_wm_base* wm_base = nullptr;
  wl_seat* seat = nullptr;
  wl_data_device_manager* manager = nullptr;
  wl_data_device* device = nullptr;
  wl_pointer* pointer = nullptr;
  wl_surface* surface = nullptr;
  wl_buffer* buffer = nullptr;
  std::string type = "text/uri-list";
  std::shared_ptr<const std::string> data;
  wl_data_source* source = nullptr;
  std::vector<wl_data_offer*> offers;  // of our own drag over our window, and the clipboard's
  int status = -1;  // the exit status once the drag ended
};

void on_global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
  auto* c = static_cast<Client*>(data);
  auto bind = [&](const wl_interface* i, uint32_t wanted) {
    return wl_registry_bind(registry, name, i, std::min(version, wanted));
  };
  std::string i = interface;
  if (i == wl_compositor_interface.name) c->compositor = static_cast<wl_compositor*>(bind(&wl_compositor_interface, 4));
  if (i == wl_shm_interface.name) c->shm = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
  if (i == xdg_wm_base_interface.name) c->wm_base = static_cast<xdg_wm_base*>(bind(&xdg_wm_base_interface, 1));
  if (i == wl_seat_interface.name && !c->seat) c->seat = static_cast<wl_seat*>(bind(&wl_seat_interface, 5));
  if (i == wl_data_device_manager_interface.name)
    c->manager = static_cast<wl_data_device_manager*>(bind(&wl_data_device_manager_interface, 3));
}
void on_global_remove(void*, wl_registry*, uint32_t) {}

void on_ping(void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); }

void on_surface_configure(void* data, xdg_surface* xdg, uint32_t serial) {
  auto* c = static_cast<Client*>(data);
  xdg_surface_ack_configure(xdg, serial);
  wl_surface_attach(c->surface, c->buffer, 0, 0);
  wl_surface_damage(c->surface, 0, 0, kWidth, kHeight);
  wl_surface_commit(c->surface);
}
void on_toplevel_configure(void*, xdg_toplevel*, int32_t, int32_t, wl_array*) {}
void on_toplevel_close(void*, xdg_toplevel*) {}

// Written from a thread of its own: a target reading slowly (or not at
// all past its bound) does not hold up the drag's events.
void on_send(void* data, wl_data_source*, const char* type, int32_t fd) {
  auto* c = static_cast<Client*>(data);
  std::shared_ptr<const std::string> bytes = c->type == type ? c->data : nullptr;
  std::thread([fd, bytes] {
    size_t sent = 0;
    while (bytes && sent < bytes->size()) {
      ssize_t n = write(fd, bytes->data() + sent, bytes->size() - sent);
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
    }
    close(fd);
  }).detach();
}
// Said on standard output, for the test to know when to let go.
void on_target(void*, wl_data_source*, const char* type) {
  std::printf("target %s\n", type ? type : "none");
  std::fflush(stdout);
}
void on_cancelled(void* data, wl_data_source*) {
  auto* c = static_cast<Client*>(data);
  if (c->status < 0) c->status = 1;
}
void on_drop_performed(void*, wl_data_source*) {}
void on_finished(void* data, wl_data_source*) { static_cast<Client*>(data)->status = 0; }
void on_source_action(void*, wl_data_source*, uint32_t) {}

const wl_data_source_listener kSourceListener = {on_target,         on_send,     on_cancelled,
                                                 on_drop_performed, on_finished, on_source_action};

void start_drag(Client* c, uint32_t serial) {
  if (c->source) return;
  c->source = wl_data_device_manager_create_data_source(c->manager);
  wl_data_source_add_listener(c->source, &kSourceListener, c);
  wl_data_source_offer(c->source, c->type.c_str());
  wl_data_source_set_actions(c->source, WL_DATA_DEVICE_MANAGER_DND_ACTION_COPY);
  wl_data_device_start_drag(c->device, c->source, c->surface, nullptr, serial);
}

void on_enter(void*, wl_pointer*, uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t) {}
void on_leave(void*, wl_pointer*, uint32_t, wl_surface*) {}
void on_motion(void*, wl_pointer*, uint32_t, wl_fixed_t, wl_fixed_t) {}
void on_button(void* data, wl_pointer*, uint32_t serial, uint32_t, uint32_t, uint32_t state) {
  if (state == WL_POINTER_BUTTON_STATE_PRESSED) start_drag(static_cast<Client*>(data), serial);
}
void on_axis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}
void on_frame(void*, wl_pointer*) {}
void on_axis_source(void*, wl_pointer*, uint32_t) {}
void on_axis_stop(void*, wl_pointer*, uint32_t, uint32_t) {}
void on_axis_discrete(void*, wl_pointer*, uint32_t, int32_t) {}
const wl_pointer_listener kPointerListener = {on_enter, on_leave,       on_motion,    on_button,       on_axis,
                                              on_frame, on_axis_source, on_axis_stop, on_axis_discrete};

void on_capabilities(void* data, wl_seat* seat, uint32_t caps) {
  auto* c = static_cast<Client*>(data);
  if ((caps & WL_SEAT_CAPABILITY_POINTER) && !c->pointer) {
    c->pointer = wl_seat_get_pointer(seat);
    wl_pointer_add_listener(c->pointer, &kPointerListener, c);
  }
}
void on_seat_name(void*, wl_seat*, const char*) {}

void on_data_offer(void* data, wl_data_device*, wl_data_offer* offer) {
  static_cast<Client*>(data)->offers.push_back(offer);
}
void on_device_enter(void*, wl_data_device*, uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t, wl_data_offer*) {}
void on_device_leave(void*, wl_data_device*) {}
void on_device_motion(void*, wl_data_device*, uint32_t, wl_fixed_t, wl_fixed_t) {}
void on_device_drop(void*, wl_data_device*) {}
void on_selection(void*, wl_data_device*, wl_data_offer*) {}
const wl_data_device_listener kDeviceListener = {on_data_offer,    on_device_enter, on_device_leave,
                                                 on_device_motion, on_device_drop,  on_selection};

// A grey window's pixels in shared memory.
wl_buffer* make_buffer(wl_shm* shm) {
  size_t size = static_cast<size_t>(kWidth) * kHeight * 4;
  int fd = memfd_create("wayland-drag-source", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, static_cast<off_t>(size)) != 0) return nullptr;
  void* pixels = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (pixels == MAP_FAILED) return nullptr;
  std::memset(pixels, 0x80, size);
  munmap(pixels, size);
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(size));
  wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, kWidth, kHeight, kWidth * 4, WL_SHM_FORMAT_XRGB8888);
  wl_shm_pool_destroy(pool);
  close(fd);
  return buffer;
}

std::shared_ptr<const std::string> uri_list(const std::vector<std::string>& uris, size_t lines) {
  auto list = std::make_shared<std::string>();
  if (lines == 0) lines = uris.size();
  for (size_t i = 0; i < lines; ++i) *list += uris[i % uris.size()] + "\r\n";
  return list;
}

}  // namespace

int main(int argc, char** argv) {
  // A target that closes its end early costs a failed write, not the program.
  signal(SIGPIPE, SIG_IGN);
  Client c;
  size_t lines = 0;
  int i = 1;
  for (; i + 1 < argc && argv[i][0] == '-'; i += 2) {
    if (std::strcmp(argv[i], "--type") == 0) c.type = argv[i + 1];
    else if (std::strcmp(argv[i], "--lines") == 0) lines = std::strtoul(argv[i + 1], nullptr, 10);
    else return 4;
  }
  if (argc - i < 2) return 4;
  const char* title = argv[i++];
  c.data = uri_list(std::vector<std::string>(argv + i, argv + argc), lines);

  wl_display* display = wl_display_connect(nullptr);
  if (!display) return 4;
  static const wl_registry_listener registry_listener = {on_global, on_global_remove};
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &registry_listener, &c);
  wl_display_roundtrip(display);
  if (!c.compositor || !c.shm || !c.wm_base || !c.seat || !c.manager) return 4;
  static const xdg_wm_base_listener base_listener = {on_ping};
  xdg_wm_base_add_listener(c.wm_base, &base_listener, nullptr);
  static const wl_seat_listener seat_listener = {on_capabilities, on_seat_name};
  wl_seat_add_listener(c.seat, &seat_listener, &c);
  c.device = wl_data_device_manager_get_data_device(c.manager, c.seat);
  wl_data_device_add_listener(c.device, &kDeviceListener, &c);
  c.buffer = make_buffer(c.shm);
  if (!c.buffer) return 4;

  c.surface = wl_compositor_create_surface(c.compositor);
  xdg_surface* xdg = xdg_wm_base_get_xdg_surface(c.wm_base, c.surface);
  static const xdg_surface_listener surface_listener = {on_surface_configure};
  xdg_surface_add_listener(xdg, &surface_listener, &c);
  xdg_toplevel* toplevel = xdg_surface_get_toplevel(xdg);
  static const xdg_toplevel_listener toplevel_listener = {on_toplevel_configure, on_toplevel_close};
  xdg_toplevel_add_listener(toplevel, &toplevel_listener, &c);
  xdg_toplevel_set_title(toplevel, title);
  xdg_toplevel_set_min_size(toplevel, kWidth, kHeight);
  xdg_toplevel_set_max_size(toplevel, kWidth, kHeight);
  wl_surface_commit(c.surface);

  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (c.status < 0 && std::chrono::steady_clock::now() < deadline) {
    wl_display_dispatch_pending(display);
    wl_display_flush(display);
    pollfd p{wl_display_get_fd(display), POLLIN, 0};
    if (poll(&p, 1, 200) > 0 && wl_display_dispatch(display) < 0) return 4;
  }
  wl_display_roundtrip(display);
  for (wl_data_offer* offer : c.offers) wl_data_offer_destroy(offer);
  if (c.source) wl_data_source_destroy(c.source);
  xdg_toplevel_destroy(toplevel);
  xdg_surface_destroy(xdg);
  wl_surface_destroy(c.surface);
  wl_buffer_destroy(c.buffer);
  if (c.pointer) wl_pointer_destroy(c.pointer);
  wl_data_device_destroy(c.device);
  wl_data_device_manager_destroy(c.manager);
  wl_seat_destroy(c.seat);
  xdg_wm_base_destroy(c.wm_base);
  wl_shm_destroy(c.shm);
  wl_compositor_destroy(c.compositor);
  wl_registry_destroy(registry);
  wl_display_roundtrip(display);
  wl_display_disconnect(display);
  return c.status < 0 ? 3 : c.status;
}
