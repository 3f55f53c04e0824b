// Pointer sensors: while something in the process watches the pointer (an
// input hook), small transparent surfaces on the layer shell's overlay
// layer sit at the places of every output (sensor_places.h), so the seat
// hears the pointer there although it is over no window of ours. They
// take no keyboard and ignore other surfaces' exclusive zones, and are
// remade as outputs come, go and change. The seat turns their pointer
// events into desktop points through them; leaving one is reported at a
// point just off its place, so a hook sees the pointer go. Nothing here
// polls. Called under the connection's lock.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "desktop/desktop.h"

struct zwlr_layer_shell_v1;
struct zwlr_layer_surface_v1;

namespace os2::desktop::wayland {

class Connection;

class PointerSensors {
 public:
  // The sensors on every output; nothing (said once on stderr) when the
  // compositor offers no layer shell. `gone` hears of each sensor surface
  // before it is destroyed.
  static std::unique_ptr<PointerSensors> create(Connection& c, std::function<void(wl_surface*)> gone);
  ~PointerSensors();
  PointerSensors(const PointerSensors&) = delete;
  PointerSensors& operator=(const PointerSensors&) = delete;

  struct Point {
    int32_t x = 0, y = 0;  // desktop coordinates (bottom-left origin)
  };
  // Where a point of a sensor (surface coordinates) is on the desktop;
  // nothing for a surface that is no sensor.
  std::optional<Point> point_on(wl_surface* surface, wl_fixed_t x, wl_fixed_t y) const;
  // Where the pointer is reported once it left a sensor.
  std::optional<Point> point_off(wl_surface* surface) const;
  // The sensors' places in the layout (top-left origin), for tests.
  std::vector<Rect> areas() const;

  struct Sensor;

 private:
  PointerSensors(Connection& c, zwlr_layer_shell_v1* shell, std::function<void(wl_surface*)> gone);
  void rebuild();
  void make(wl_output* output, const Rect& output_place, const Rect& area, int32_t off_x, int32_t off_y);
  void destroy(Sensor& s);
  const Sensor* find(wl_surface* surface) const;
  Point desktop_point(int32_t layout_x, int32_t layout_y) const;
  static void on_configure(void* data, zwlr_layer_surface_v1* layer, uint32_t serial, uint32_t, uint32_t);
  static void on_closed(void* data, zwlr_layer_surface_v1*);

  Connection& m_c;
  zwlr_layer_shell_v1* m_shell = nullptr;
  std::function<void(wl_surface*)> m_gone;
  wl_shm_pool* m_pool = nullptr;  // zeros: every sensor's transparent pixels
  std::vector<std::unique_ptr<Sensor>> m_sensors;
};

}  // namespace os2::desktop::wayland
