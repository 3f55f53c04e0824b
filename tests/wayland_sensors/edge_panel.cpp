// See edge_panel.h.
#include "edge_panel.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstring>

#include "wlr-layer-shell-unstable-v1-client-protocol.h"

namespace wayland_sensors_test {

// The listeners get this object as their data pointer, so its address must not change while the
// connection lives. open() makes it on the heap and hands over only the unique_ptr, which leaves
// it in place.
struct EdgePanel::State {
  wl_display* display = nullptr;
  wl_registry* registry = nullptr;
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  wl_seat* seat = nullptr;
  wl_output* output = nullptr;  // the first announced: the first output
  wl_pointer* pointer = nullptr;
  zwlr_layer_shell_v1* shell = nullptr;
  wl_surface* surface = nullptr;
  zwlr_layer_surface_v1* layer = nullptr;
  wl_buffer* buffer = nullptr;
  bool configured = false;
  int presses = 0;

  // open() may give up with only some of these set, hence the null tests. The layer surface goes
  // before the surface it gives a role to, and the connection goes last because every other object
  // is a proxy on it.
  ~State() {
    if (buffer) wl_buffer_destroy(buffer);
    if (layer) zwlr_layer_surface_v1_destroy(layer);
    if (surface) wl_surface_destroy(surface);
    if (shell) zwlr_layer_shell_v1_destroy(shell);
    if (pointer) wl_pointer_destroy(pointer);
    if (seat) wl_seat_destroy(seat);
    if (output) wl_output_destroy(output);
    if (shm) wl_shm_destroy(shm);
    if (compositor) wl_compositor_destroy(compositor);
    if (registry) wl_registry_destroy(registry);
    if (display) wl_display_disconnect(display);
  }
};

namespace {

using State = EdgePanel::State;

template <typename T>
T* bind(wl_registry* registry, uint32_t name, const wl_interface* interface, uint32_t version) {
  return static_cast<T*>(wl_registry_bind(registry, name, interface, version));
}

// Called during the first round trip in open(). The versions asked for are fixed and the offered
// one is not looked at, so the compositor has to offer at least these, for example 5 for the seat.
// Version 5 is also what brings the pointer's frame and axis source, stop and discrete events that
// kPointer has entries for.
void on_global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  auto* s = static_cast<State*>(data);
  std::string i = interface;
  if (i == wl_compositor_interface.name)
    s->compositor = bind<wl_compositor>(registry, name, &wl_compositor_interface, 4);
  if (i == wl_shm_interface.name) s->shm = bind<wl_shm>(registry, name, &wl_shm_interface, 1);
  // The first seat and the first output are kept; later ones are passed over.
  if (i == wl_seat_interface.name && !s->seat) s->seat = bind<wl_seat>(registry, name, &wl_seat_interface, 5);
  if (i == wl_output_interface.name && !s->output) s->output = bind<wl_output>(registry, name, &wl_output_interface, 1);
  if (i == zwlr_layer_shell_v1_interface.name)
    s->shell = bind<zwlr_layer_shell_v1>(registry, name, &zwlr_layer_shell_v1_interface, 1);
}
void on_global_remove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistry = {on_global, on_global_remove};

// The empty handlers are needed: libwayland aborts the client when an event arrives whose listener
// entry is null.
void on_enter(void*, wl_pointer*, uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t) {}
void on_leave(void*, wl_pointer*, uint32_t, wl_surface*) {}
void on_motion(void*, wl_pointer*, uint32_t, wl_fixed_t, wl_fixed_t) {}
void on_button(void* data, wl_pointer*, uint32_t, uint32_t, uint32_t, uint32_t state) {
  // Releases come here as well and are left out, so a full click counts once.
  if (state == WL_POINTER_BUTTON_STATE_PRESSED) static_cast<State*>(data)->presses++;
}
void on_axis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}
void on_frame(void*, wl_pointer*) {}
void on_axis_source(void*, wl_pointer*, uint32_t) {}
void on_axis_stop(void*, wl_pointer*, uint32_t, uint32_t) {}
void on_axis_discrete(void*, wl_pointer*, uint32_t, int32_t) {}
const wl_pointer_listener kPointer = {on_enter, on_leave,       on_motion,    on_button,       on_axis,
                                      on_frame, on_axis_source, on_axis_stop, on_axis_discrete};

void on_capabilities(void* data, wl_seat* seat, uint32_t caps) {
  auto* s = static_cast<State*>(data);
  // The compositor may send the capabilities again; the test for an existing pointer keeps a
  // second one from counting each press twice.
  if ((caps & WL_SEAT_CAPABILITY_POINTER) && !s->pointer) {
    s->pointer = wl_seat_get_pointer(seat);
    wl_pointer_add_listener(s->pointer, &kPointer, s);
  }
}
void on_seat_name(void*, wl_seat*, const char*) {}
const wl_seat_listener kSeat = {on_capabilities, on_seat_name};

// A new memfd reads as zeros once ftruncate has sized it, and zero in ARGB8888 is a fully
// transparent pixel, so nothing needs drawing. For a 1280 by 3 panel that is 15360 bytes in rows
// of 5120.
wl_buffer* transparent_buffer(wl_shm* shm, int32_t width, int32_t height) {
  int fd = memfd_create("edge-panel", MFD_CLOEXEC);
  int32_t bytes = width * height * 4;
  if (fd < 0 || ftruncate(fd, bytes) != 0) return nullptr;
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, bytes);
  // libwayland has duplicated the descriptor for the request, so ours can go at once. In the same
  // way the buffer keeps the pool's memory alive after the pool is destroyed below.
  close(fd);
  wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, width, height, width * 4, WL_SHM_FORMAT_ARGB8888);
  wl_shm_pool_destroy(pool);
  return buffer;
}

void on_configure(void* data, zwlr_layer_surface_v1* layer, uint32_t serial, uint32_t width, uint32_t height) {
  auto* s = static_cast<State*>(data);
  // The acknowledgement has to come before the commit that answers this configure.
  zwlr_layer_surface_v1_ack_configure(layer, serial);
  // Made at the first configure, when the width is first known; later ones attach the same buffer
  // again.
  if (!s->buffer) s->buffer = transparent_buffer(s->shm, static_cast<int32_t>(width), static_cast<int32_t>(height));
  wl_surface_attach(s->surface, s->buffer, 0, 0);
  wl_surface_damage(s->surface, 0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height));
  wl_surface_commit(s->surface);
  s->configured = true;
}
void on_closed(void*, zwlr_layer_surface_v1*) {}
const zwlr_layer_surface_v1_listener kLayer = {on_configure, on_closed};

}  // namespace

std::unique_ptr<EdgePanel> EdgePanel::open(const std::string& display, std::string* error) {
  auto s = std::make_unique<State>();
  s->display = wl_display_connect(display.c_str());
  if (!s->display) {
    *error = "cannot connect to " + display;
    return nullptr;
  }
  s->registry = wl_display_get_registry(s->display);
  wl_registry_add_listener(s->registry, &kRegistry, s.get());
  // All globals the compositor has at this time are announced within this round trip, so a member
  // still null below means that it is not offered.
  wl_display_roundtrip(s->display);
  if (!s->compositor || !s->shm || !s->seat || !s->output || !s->shell) {
    *error = "the compositor offers no layer shell";
    return nullptr;
  }
  // Not too late for the capabilities: the bind requests were made after the round trip's own
  // request, so the seat's events come only after that round trip's answer.
  wl_seat_add_listener(s->seat, &kSeat, s.get());
  s->surface = wl_compositor_create_surface(s->compositor);
  s->layer = zwlr_layer_shell_v1_get_layer_surface(s->shell, s->surface, s->output, ZWLR_LAYER_SHELL_V1_LAYER_TOP,
                                                   "edge-panel");
  zwlr_layer_surface_v1_add_listener(s->layer, &kLayer, s.get());
  // Width 0 leaves the width to the compositor, which the protocol permits only with both the left
  // and the right anchor set.
  zwlr_layer_surface_v1_set_size(s->layer, 0, kHeight);
  zwlr_layer_surface_v1_set_anchor(s->layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT |
                                                 ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
  // With -1 the panel reserves no space and is not moved aside for surfaces that do, so it stays
  // right at the edge.
  zwlr_layer_surface_v1_set_exclusive_zone(s->layer, -1);
  // This commit carries no buffer on purpose: it asks for the first configure, and attaching a
  // buffer before that is a protocol error.
  wl_surface_commit(s->surface);
  // The configure need not come with the first answer, so up to five round trips are made.
  for (int i = 0; i < 5 && !s->configured; i++) wl_display_roundtrip(s->display);
  if (!s->configured) {
    *error = "the panel was never configured";
    return nullptr;
  }
  // The commit with the buffer was made inside on_configure; this round trip lets the compositor
  // handle it before the caller starts clicking.
  wl_display_roundtrip(s->display);
  return std::unique_ptr<EdgePanel>(new EdgePanel(std::move(s)));
}

EdgePanel::EdgePanel(std::unique_ptr<State> state) : m_s(std::move(state)) {}
// Defined here because unique_ptr needs the complete State to delete it, and the header only
// declares that type.
EdgePanel::~EdgePanel() = default;

int EdgePanel::presses() {
  // Brings in the presses sent before the compositor's answer. The count is never reset, so a
  // caller compares two calls.
  wl_display_roundtrip(m_s->display);
  return m_s->presses;
}

}  // namespace wayland_sensors_test
