// See wayland_outputs.h.
#include "desktop/wayland/wayland_outputs.h"

#include <algorithm>

#include "xdg-output-unstable-v1-client-protocol.h"

namespace os2::desktop::wayland {

namespace {

using Output = Outputs::Output;

void on_geometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*, int32_t) {}

// An output may announce several modes, and those without the current flag are dropped so that
// they can't overwrite the one in use.
void on_mode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
  if (!(flags & WL_OUTPUT_MODE_CURRENT)) return;
  auto* o = static_cast<Output*>(data);
  o->mode_cx = width, o->mode_cy = height;
}

// The setters before it only store values. Listeners hear of them here, once the whole batch is
// in, so they don't see a half-updated output.
void on_done(void* data, wl_output*) { static_cast<Output*>(data)->owner->changed(); }

// placed() divides by this scale, so it is kept at 1 or more.
void on_scale(void* data, wl_output*, int32_t factor) { static_cast<Output*>(data)->scale = std::max(1, factor); }

const wl_output_listener kOutputListener = {on_geometry, on_mode, on_done, on_scale};

void on_logical_position(void* data, zxdg_output_v1*, int32_t x, int32_t y) {
  auto* o = static_cast<Output*>(data);
  o->x = x, o->y = y;
}

void on_logical_size(void* data, zxdg_output_v1*, int32_t width, int32_t height) {
  auto* o = static_cast<Output*>(data);
  o->cx = width, o->cy = height;
  // From here on placed() uses the logical rectangle instead of the mode divided by the scale.
  o->logical_known = true;
}

void on_xdg_done(void* data, zxdg_output_v1*) { static_cast<Output*>(data)->owner->changed(); }
void on_name(void*, zxdg_output_v1*, const char*) {}
void on_description(void*, zxdg_output_v1*, const char*) {}

const zxdg_output_v1_listener kXdgOutputListener = {on_logical_position, on_logical_size, on_xdg_done, on_name,
                                                    on_description};

}  // namespace

Outputs::~Outputs() {
  for (auto& o : m_outputs) {
    if (o->xdg) zxdg_output_v1_destroy(o->xdg);
    wl_output_destroy(o->output);
  }
}

void Outputs::add(wl_registry* registry, uint32_t name, uint32_t version) {
  auto o = std::make_unique<Output>();
  o->owner = this;
  o->name = name;
  // The listener table has the four events of version 2, so binding higher would let the
  // compositor send events it has no entry for.
  o->output = static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, std::min(version, 2u)));
  // The listener keeps this raw pointer. Each Output lives in its own unique_ptr, so its address
  // holds when the vector grows or shrinks.
  wl_output_add_listener(o->output, &kOutputListener, o.get());
  if (m_manager) listen_xdg(*o);
  m_outputs.push_back(std::move(o));
}

void Outputs::remove(uint32_t name) {
  std::erase_if(m_outputs, [&](const std::unique_ptr<Output>& o) {
    if (o->name != name) return false;
    // The xdg object goes before the wl_output it describes, and both before the Output that their
    // listeners point to.
    if (o->xdg) zxdg_output_v1_destroy(o->xdg);
    wl_output_destroy(o->output);
    return true;
  });
  changed();
}

void Outputs::use_xdg_output(zxdg_output_manager_v1* manager) {
  // The manager may be offered before or after the outputs. It is kept for later add() calls, and
  // the loop catches up those already bound.
  m_manager = manager;
  for (auto& o : m_outputs)
    if (!o->xdg) listen_xdg(*o);
}

void Outputs::listen_xdg(Output& o) {
  o.xdg = zxdg_output_manager_v1_get_xdg_output(m_manager, o.output);
  zxdg_output_v1_add_listener(o.xdg, &kXdgOutputListener, &o);
}

std::vector<std::pair<wl_output*, Rect>> Outputs::placed() const {
  std::vector<std::pair<wl_output*, Rect>> out;
  // For example, a 3840x2160 mode at scale 2 is placed at x 0 as 1920x1080, and the next output
  // without a logical place starts at x 1920.
  int32_t next_x = 0;
  for (const auto& o : m_outputs) {
    if (o->logical_known) {
      out.emplace_back(o->output, Rect{o->x, o->y, o->cx, o->cy});
      continue;
    }
    // Without xdg-output the compositor's layout is unknown: side by side.
    out.emplace_back(o->output, Rect{next_x, 0, o->mode_cx / o->scale, o->mode_cy / o->scale});
    next_x += o->mode_cx / o->scale;
  }
  return out;
}

std::vector<Rect> Outputs::places() const {
  std::vector<Rect> out;
  for (const auto& [output, place] : placed()) out.push_back(place);
  return out;
}

Size Outputs::screen() const {
  // Outputs of 1920x1080 at 0,0 and 1280x1024 at 1920,0 give 3200x1080.
  int32_t right = 0, bottom = 0;
  for (const Rect& r : places()) {
    right = std::max(right, r.x + r.cx);
    bottom = std::max(bottom, r.y + r.cy);
  }
  return {right, bottom};
}

int32_t Outputs::scale_of(const std::vector<wl_output*>& on) const {
  int32_t scale = 1;
  // The pointers in the list are only compared, so one whose output has been removed simply
  // matches nothing.
  for (const auto& o : m_outputs)
    if (std::find(on.begin(), on.end(), o->output) != on.end()) scale = std::max(scale, o->scale);
  return scale;
}

}  // namespace os2::desktop::wayland
