// See pointer_sensors.h.
#include "desktop/wayland/pointer_sensors.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "desktop/wayland/sensor_places.h"
#include "desktop/wayland/wayland_connection.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"

namespace os2::desktop::wayland {

// Keeps small transparent layer-shell surfaces at the wanted places and maps pointer events on
// them to desktop points. create binds the shell and calls rebuild, which runs again when the
// outputs change and calls make or destroy for the difference between the wanted places and
// m_sensors. make commits a surface without pixels, and on_configure attaches them once the
// compositor has answered. point_on and point_off find the sensor by its surface, so both give
// nothing once that sensor has left m_sensors.
struct PointerSensors::Sensor {
  PointerSensors* owner = nullptr;
  wl_output* output = nullptr;
  Rect area;                   // in the layout
  int32_t off_x = 0, off_y = 0;
  wl_surface* surface = nullptr;
  zwlr_layer_surface_v1* layer = nullptr;
  wl_buffer* buffer = nullptr;
  bool shown = false;          // its buffer attached after the first configure
};

namespace {

// Large enough for the largest sensor, corner or edge, at one stride.
constexpr int32_t kPoolSide = 2 * kSensorMarginBound + 1;
// With a bound of 10 the side is 21, so the pool has 21 * 21 * 4 = 1764 bytes; a corner needs 11 *
// 11 * 4 = 484 and an edge strip 21 * 4 = 84.
constexpr int32_t kPoolBytes = kPoolSide * kPoolSide * 4;

// ftruncate fills the new file with zeros, which ARGB8888 shows as fully transparent, so nothing
// has to map or write it. The descriptor can be closed at once because libwayland sends a
// duplicate. On failure the result is null, and make then creates no sensors.
wl_shm_pool* zero_pool(wl_shm* shm) {
  int fd = memfd_create("pointer-sensors", MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  wl_shm_pool* pool = ftruncate(fd, kPoolBytes) == 0 ? wl_shm_create_pool(shm, fd, kPoolBytes) : nullptr;
  close(fd);
  return pool;
}

}  // namespace

std::unique_ptr<PointerSensors> PointerSensors::create(Connection& c, std::function<void(wl_surface*)> gone) {
  auto offered = c.offered(zwlr_layer_shell_v1_interface.name);
  if (!offered) {
    static bool said = false;
    if (!said)
      std::fprintf(stderr, "the Wayland compositor %s offers no layer shell: the corners cannot see the pointer\n",
                   c.name().c_str());
    said = true;
    return nullptr;
  }
  auto* shell = static_cast<zwlr_layer_shell_v1*>(
      wl_registry_bind(c.registry(), offered->name, &zwlr_layer_shell_v1_interface, 1));
  std::unique_ptr<PointerSensors> sensors(new PointerSensors(c, shell, std::move(gone)));
  sensors->rebuild();
  return sensors;
}

PointerSensors::PointerSensors(Connection& c, zwlr_layer_shell_v1* shell, std::function<void(wl_surface*)> gone)
    : m_c(c), m_shell(shell), m_gone(std::move(gone)), m_pool(zero_pool(c.globals().shm)) {
  // The callback holds a raw this, so the destructor takes it back before anything else is torn
  // down.
  m_c.outputs().on_change([this] { rebuild(); });
}

PointerSensors::~PointerSensors() {
  m_c.outputs().on_change(nullptr);
  // This still calls m_gone for each live surface, so whatever that callback refers to must
  // outlive this object.
  for (auto& s : m_sensors) destroy(*s);
  if (m_pool) wl_shm_pool_destroy(m_pool);
  zwlr_layer_shell_v1_destroy(m_shell);
}

// Keeps the sensors whose place stays, destroys the others and makes the
// new ones.
void PointerSensors::rebuild() {
  auto placed = m_c.outputs().placed();
  std::vector<Rect> rects;
  // rects keeps the order of placed, so SensorPlace::output indexes both.
  for (const auto& [output, place] : placed) rects.push_back(place);
  std::vector<SensorPlace> wanted = sensor_places(rects);
  // Compares the wl_output itself and not its index, which can shift when another output comes or
  // goes.
  auto same = [&](const Sensor& s, const SensorPlace& p) {
    return s.output == placed[p.output].first && s.area == p.area && s.off_x == p.off_x && s.off_y == p.off_y;
  };
  std::erase_if(m_sensors, [&](const std::unique_ptr<Sensor>& s) {
    bool keep = std::any_of(wanted.begin(), wanted.end(), [&](const SensorPlace& p) { return same(*s, p); });
    // The Sensor has no destructor that releases its Wayland objects, so destroy must run before
    // the erase frees it; otherwise the layer surface's listener would keep a dangling pointer.
    if (!keep) destroy(*s);
    return !keep;
  });
  for (const SensorPlace& p : wanted) {
    bool have = std::any_of(m_sensors.begin(), m_sensors.end(), [&](const auto& s) { return same(*s, p); });
    if (!have) make(placed[p.output].first, placed[p.output].second, p.area, p.off_x, p.off_y);
  }
  // Sends the requests now; they would otherwise wait in the client's buffer for some later flush.
  m_c.flush();
}

// Anchored to the output's top left and placed by margins, so the
// compositor's centring cannot put an edge midpoint a pixel off.
void PointerSensors::make(wl_output* output, const Rect& output_place, const Rect& area, int32_t off_x,
                          int32_t off_y) {
  if (!m_pool) return;
  auto s = std::make_unique<Sensor>();
  s->owner = this, s->output = output, s->area = area, s->off_x = off_x, s->off_y = off_y;
  const Globals& g = m_c.globals();
  s->surface = wl_compositor_create_surface(g.compositor);
  wl_region* input = wl_compositor_create_region(g.compositor);
  // The whole surface takes input, though all its pixels are transparent: input follows this
  // region and not the alpha.
  wl_region_add(input, 0, 0, area.cx, area.cy);
  wl_surface_set_input_region(s->surface, input);
  wl_region_destroy(input);
  // Every buffer starts at offset 0, so the sensors share the same zero bytes. That works only
  // while nobody draws into the pool.
  s->buffer = wl_shm_pool_create_buffer(m_pool, 0, area.cx, area.cy, area.cx * 4, WL_SHM_FORMAT_ARGB8888);
  s->layer = zwlr_layer_shell_v1_get_layer_surface(m_shell, s->surface, output, ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY,
                                                   "pointer-sensor");
  static const zwlr_layer_surface_v1_listener listener = {&PointerSensors::on_configure, &PointerSensors::on_closed};
  // The listener gets the Sensor's heap address, which stays the same when the unique_ptr moves
  // into m_sensors or the vector grows.
  zwlr_layer_surface_v1_add_listener(s->layer, &listener, s.get());
  zwlr_layer_surface_v1_set_size(s->layer, static_cast<uint32_t>(area.cx), static_cast<uint32_t>(area.cy));
  zwlr_layer_surface_v1_set_anchor(s->layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT);
  // The margins run top, right, bottom, left and count from the output's corner. For an output at
  // x 1920, 1920 wide, the right corner's area starts at 3829, so the left margin is 3829 - 1920 =
  // 1909.
  zwlr_layer_surface_v1_set_margin(s->layer, area.y - output_place.y, 0, 0, area.x - output_place.x);
  // With 0 a panel's exclusive zone could push the sensor away from the edge it watches.
  zwlr_layer_surface_v1_set_exclusive_zone(s->layer, -1);
  zwlr_layer_surface_v1_set_keyboard_interactivity(s->layer, 0);
  // The layer-shell protocol wants this first commit without a buffer; attaching one before the
  // first configure is a protocol error.
  wl_surface_commit(s->surface);
  m_sensors.push_back(std::move(s));
}

// The m_gone callback runs first, while the surface is still valid, so its receiver can drop
// references to it. The layer surface goes before the wl_surface whose role it is. The null
// surface makes a second call do nothing.
void PointerSensors::destroy(Sensor& s) {
  if (!s.surface) return;
  m_gone(s.surface);
  if (s.layer) zwlr_layer_surface_v1_destroy(s.layer);
  wl_surface_destroy(s.surface);
  if (s.buffer) wl_buffer_destroy(s.buffer);
  s.surface = nullptr, s.layer = nullptr, s.buffer = nullptr;
}

void PointerSensors::on_configure(void* data, zwlr_layer_surface_v1* layer, uint32_t serial, uint32_t, uint32_t) {
  auto* s = static_cast<Sensor*>(data);
  zwlr_layer_surface_v1_ack_configure(layer, serial);
  // Pixels are attached once, at the sensor's own size; the size in the event is not used. Later
  // configures are just acknowledged and committed.
  if (!s->shown) {
    wl_surface_attach(s->surface, s->buffer, 0, 0);
    wl_surface_damage(s->surface, 0, 0, s->area.cx, s->area.cy);
    s->shown = true;
  }
  wl_surface_commit(s->surface);
}

// The compositor took the sensor away (its output is going): the next
// change of the outputs makes what is wanted then.
void PointerSensors::on_closed(void* data, zwlr_layer_surface_v1*) {
  auto* s = static_cast<Sensor*>(data);
  // Read before the erase below, which frees the Sensor that s points to.
  PointerSensors* owner = s->owner;
  owner->destroy(*s);
  std::erase_if(owner->m_sensors, [s](const std::unique_ptr<Sensor>& each) { return each.get() == s; });
}

const PointerSensors::Sensor* PointerSensors::find(wl_surface* surface) const {
  // libwayland can pass null for a surface this client has already destroyed.
  if (!surface) return nullptr;
  for (const auto& s : m_sensors)
    if (s->surface == surface) return s.get();
  return nullptr;
}

PointerSensors::Point PointerSensors::desktop_point(int32_t layout_x, int32_t layout_y) const {
  // Flips the y axis: on a screen 1080 high, layout row 0 becomes 1079 and row 1079 becomes 0.
  return {layout_x, m_c.outputs().screen().cy - 1 - layout_y};
}

std::optional<PointerSensors::Point> PointerSensors::point_on(wl_surface* surface, wl_fixed_t x,
                                                              wl_fixed_t y) const {
  const Sensor* s = find(surface);
  if (!s) return std::nullopt;
  // The point may lie on the surface's far edge; it stays in the sensor.
  int32_t dx = std::clamp(wl_fixed_to_int(x), 0, s->area.cx - 1);
  // In a corner 11 pixels high, 11.0 gives 10; in a strip one pixel high the result is 0. The
  // upper limit is not negative because sensor_places leaves out empty areas.
  int32_t dy = std::clamp(wl_fixed_to_int(y), 0, s->area.cy - 1);
  return desktop_point(s->area.x + dx, s->area.y + dy);
}

std::optional<PointerSensors::Point> PointerSensors::point_off(wl_surface* surface) const {
  const Sensor* s = find(surface);
  if (!s) return std::nullopt;
  // Leaving carries no position, so the fixed point chosen with the place stands in for it.
  return desktop_point(s->off_x, s->off_y);
}

std::vector<Rect> PointerSensors::areas() const {
  std::vector<Rect> out;
  for (const auto& s : m_sensors) out.push_back(s->area);
  return out;
}

}  // namespace os2::desktop::wayland
