// See wayland_surface.h.
#include "desktop/wayland/wayland_surface.h"

#include <algorithm>
#include <cstring>

#include "desktop/wayland/wayland_desktop.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace os2::desktop::wayland {

namespace {

// The parent's frame and the pop-up's are desktop rectangles (bottom-left
// origin); the pop-up is placed from the parent's top-left corner.
Rect popup_place(const Rect& parent, const Rect& popup) {
  return {popup.x - parent.x, (parent.y + parent.cy) - (popup.y + popup.cy), popup.cx, popup.cy};
}

}  // namespace

std::string surface_app_id() {
  std::string name = program_invocation_short_name ? program_invocation_short_name : "";
  return name.empty() ? "os2" : name;
}

WaylandSurface::WaylandSurface(WaylandDesktop& desktop, WindowId id, const SurfaceInfo& info)
    : m_desktop(desktop), m_id(id), m_info(info) {
  m_surface = wl_compositor_create_surface(desktop.connection().globals().compositor);
  static const wl_surface_listener listener = {&WaylandSurface::on_enter, &WaylandSurface::on_leave};
  wl_surface_add_listener(m_surface, &listener, this);
  wl_surface_set_user_data(m_surface, this);
}

WaylandSurface::~WaylandSurface() {
  unmap();
  m_buffers.clear();
  wl_surface_destroy(m_surface);
}

// ---- Showing and hiding -------------------------------------------------------

void WaylandSurface::update(const SurfaceInfo& info, WaylandSurface* parent) {
  SurfaceInfo old = m_info;
  // The compositor's size stands until the layer asks for another.
  m_info = info;
  if (m_toplevel && info.title != old.title) xdg_toplevel_set_title(m_toplevel, info.title.c_str());
  // A fixed size follows the frame.
  bool resized = info.frame.cx != old.frame.cx || info.frame.cy != old.frame.cy;
  if (m_toplevel && (info.sizeable != old.sizeable || (!info.sizeable && resized))) set_size_limits();
  if (!info.visible) {
    unmap();
    return;
  }
  if (!mapped()) map(parent);
  if (resized && m_configured) {
    resize_shadow({info.frame.cx, info.frame.cy});
    present();
  }
  bool minimize = info.state == WindowState::kMinimized;
  // The compositor may ignore it (sway has no minimizing); restoring is
  // its own business, through activation.
  if (m_toplevel && minimize && !m_minimized) xdg_toplevel_set_minimized(m_toplevel);
  m_minimized = minimize;
}

void WaylandSurface::map(WaylandSurface* parent) {
  m_xdg = xdg_wm_base_get_xdg_surface(m_desktop.connection().globals().wm_base, m_surface);
  static const xdg_surface_listener listener = {&WaylandSurface::on_configure};
  xdg_surface_add_listener(m_xdg, &listener, this);
  if (m_info.popup && parent && parent->mapped())
    make_popup(*parent);
  else
    make_toplevel();
  // The first commit has no buffer: the compositor answers with the
  // configure that allows one.
  m_configured = false;
  wl_surface_commit(m_surface);
}

void WaylandSurface::make_toplevel() {
  m_toplevel = xdg_surface_get_toplevel(m_xdg);
  static const xdg_toplevel_listener listener = {&WaylandSurface::on_toplevel_configure, &WaylandSurface::on_close};
  xdg_toplevel_add_listener(m_toplevel, &listener, this);
  xdg_toplevel_set_title(m_toplevel, m_info.title.c_str());
  xdg_toplevel_set_app_id(m_toplevel, surface_app_id().c_str());
  set_size_limits();
  if (auto* manager = m_desktop.connection().globals().decorations) {
    m_decoration = zxdg_decoration_manager_v1_get_toplevel_decoration(manager, m_toplevel);
    zxdg_toplevel_decoration_v1_set_mode(m_decoration, ZXDG_TOPLEVEL_DECORATION_V1_MODE_CLIENT_SIDE);
  }
  m_minimized = false;
}

// A frame the user may not size has its size as both the least and the
// most (compositors float such windows rather than tile them).
void WaylandSurface::set_size_limits() {
  int32_t cx = m_info.sizeable ? 0 : std::max(1, m_info.frame.cx);
  int32_t cy = m_info.sizeable ? 0 : std::max(1, m_info.frame.cy);
  xdg_toplevel_set_min_size(m_toplevel, cx, cy);
  xdg_toplevel_set_max_size(m_toplevel, cx, cy);
}

void WaylandSurface::make_popup(WaylandSurface& parent) {
  const Globals& g = m_desktop.connection().globals();
  xdg_positioner* positioner = xdg_wm_base_create_positioner(g.wm_base);
  Rect at = popup_place(parent.info().frame, m_info.frame);
  xdg_positioner_set_size(positioner, std::max(1, at.cx), std::max(1, at.cy));
  xdg_positioner_set_anchor_rect(positioner, at.x, at.y, 1, 1);
  xdg_positioner_set_anchor(positioner, XDG_POSITIONER_ANCHOR_TOP_LEFT);
  xdg_positioner_set_gravity(positioner, XDG_POSITIONER_GRAVITY_BOTTOM_RIGHT);
  xdg_positioner_set_constraint_adjustment(
      positioner, XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_X | XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_Y);
  m_popup = xdg_surface_get_popup(m_xdg, parent.m_xdg, positioner);
  xdg_positioner_destroy(positioner);
  static const xdg_popup_listener listener = {&WaylandSurface::on_popup_configure, &WaylandSurface::on_popup_done};
  xdg_popup_add_listener(m_popup, &listener, this);
  m_parent = parent.id();
  // PM's menus take the pointer and keys while they show: a click outside
  // our windows ends the grab (popup_done), which closes the menu.
  if (wl_seat* seat = m_desktop.seat(); seat && m_desktop.input_serial())
    xdg_popup_grab(m_popup, seat, m_desktop.input_serial());
}

void WaylandSurface::unmap() {
  if (m_frame) wl_callback_destroy(m_frame);
  m_frame = nullptr;
  if (m_decoration) zxdg_toplevel_decoration_v1_destroy(m_decoration);
  if (m_toplevel) xdg_toplevel_destroy(m_toplevel);
  if (m_popup) xdg_popup_destroy(m_popup);
  if (m_xdg) xdg_surface_destroy(m_xdg);
  bool was_mapped = m_xdg != nullptr;
  m_decoration = nullptr, m_toplevel = nullptr, m_popup = nullptr, m_xdg = nullptr;
  m_parent = 0;
  m_configured = false;
  if (!was_mapped) return;
  // Without its role the surface must hold no buffer when shown again.
  wl_surface_attach(m_surface, nullptr, 0, 0);
  wl_surface_commit(m_surface);
}

// ---- The compositor's side ----------------------------------------------------

void WaylandSurface::on_configure(void* data, xdg_surface* xdg, uint32_t serial) {
  auto* s = static_cast<WaylandSurface*>(data);
  xdg_surface_ack_configure(xdg, serial);
  bool first = !s->m_configured;
  s->m_configured = true;
  Size want = s->m_suggested;
  Rect& f = s->m_info.frame;
  if (s->m_toplevel && s->m_info.sizeable && want.cx > 0 && want.cy > 0 && (want.cx != f.cx || want.cy != f.cy)) {
    // Sized by the compositor (tiled, maximized): the top-left corner
    // stays where PM has it.
    f = {f.x, f.y + f.cy - want.cy, want.cx, want.cy};
    s->m_desktop.post(SurfaceMoved{s->m_id, f});
  }
  if (first) {
    s->resize_shadow({s->m_info.frame.cx, s->m_info.frame.cy});
    s->m_due.add({0, 0, s->m_shadow_size.cx, s->m_shadow_size.cy});
  }
  s->present();
}

void WaylandSurface::on_toplevel_configure(void* data, xdg_toplevel*, int32_t width, int32_t height, wl_array*) {
  static_cast<WaylandSurface*>(data)->m_suggested = {width, height};
}

void WaylandSurface::on_close(void* data, xdg_toplevel*) {
  auto* s = static_cast<WaylandSurface*>(data);
  s->m_desktop.post(CloseRequested{s->m_id});
}

void WaylandSurface::on_popup_configure(void*, xdg_popup*, int32_t, int32_t, int32_t, int32_t) {}

void WaylandSurface::on_popup_done(void* data, xdg_popup*) {
  auto* s = static_cast<WaylandSurface*>(data);
  s->m_desktop.popup_dismissed(*s);
}

void WaylandSurface::on_frame_done(void* data, wl_callback* callback, uint32_t) {
  auto* s = static_cast<WaylandSurface*>(data);
  wl_callback_destroy(callback);
  s->m_frame = nullptr;
  s->present();
}

void WaylandSurface::on_enter(void* data, wl_surface*, wl_output* output) {
  auto* s = static_cast<WaylandSurface*>(data);
  s->m_outputs.push_back(output);
  s->m_due.add({0, 0, s->m_shadow_size.cx, s->m_shadow_size.cy});  // at the scale of the new output
  s->present();
}

void WaylandSurface::on_leave(void* data, wl_surface*, wl_output* output) {
  auto* s = static_cast<WaylandSurface*>(data);
  std::erase(s->m_outputs, output);
}

// ---- Pixels -------------------------------------------------------------------

std::shared_ptr<gpi::PixelBuffer> WaylandSurface::pixels() {
  const Rect& f = m_info.frame;
  if (f.cx <= 0 || f.cy <= 0 || m_info.state == WindowState::kMinimized) return m_pixels;
  if (!m_pixels || m_pixels->width() != f.cx || m_pixels->height() != f.cy)
    m_pixels = std::make_shared<gpi::PixelBuffer>(f.cx, f.cy, gpi::rgb(0xcc, 0xcc, 0xcc));
  return m_pixels;
}

// The shadow is the size of the layer's pixels once it paints, of the
// frame before (a surface shows only once it has a buffer, and a new
// size at once, grey until the layer paints it).
void WaylandSurface::resize_shadow(Size want) {
  if (want.cx <= 0 || want.cy <= 0) return;
  if (want.cx == m_shadow_size.cx && want.cy == m_shadow_size.cy) return;
  m_shadow.assign(static_cast<size_t>(want.cx) * want.cy, 0xcccccc);
  m_shadow_size = want;
  m_due.clear();
  m_due.add({0, 0, want.cx, want.cy});
}

void WaylandSurface::painted(const Rect& area) {
  if (!m_pixels) return;
  const gpi::PixelBuffer& p = *m_pixels;
  resize_shadow({p.width(), p.height()});
  // PM's rectangle counts rows from the bottom, the shadow from the top.
  int32_t top = p.height() - area.y - area.cy;
  int32_t left = std::max(area.x, 0), right = std::min(area.x + area.cx, p.width());
  int32_t first = std::max(top, 0), last = std::min(top + area.cy, p.height());
  if (right <= left || last <= first) return;
  static_assert(sizeof(gpi::Rgb) == sizeof(uint32_t));
  const gpi::Rgb* src = p.pixels().data();
  for (int32_t y = first; y < last; ++y)
    std::memcpy(&m_shadow[static_cast<size_t>(y) * p.width() + left], src + static_cast<size_t>(y) * p.width() + left,
                static_cast<size_t>(right - left) * 4);
  Rect changed{left, first, right - left, last - first};
  m_due.add(changed);
  m_buffers.damage(changed);
}

void WaylandSurface::present() {
  if (!m_configured || m_frame || m_due.empty() || m_shadow.empty()) return;
  const Globals& g = m_desktop.connection().globals();
  int32_t scale = m_desktop.connection().outputs().scale_of(m_outputs);
  ShmBuffer* b = m_buffers.acquire(g.shm, m_shadow_size.cx * scale, m_shadow_size.cy * scale);
  if (!b) return;  // all held: a release or the frame callback comes first
  copy_stale(*b);
  if (scale != m_scale) wl_surface_set_buffer_scale(m_surface, scale);
  m_scale = scale;
  wl_surface_attach(m_surface, b->buffer(), 0, 0);
  bool by_buffer = wl_proxy_get_version(reinterpret_cast<wl_proxy*>(m_surface)) >= 4;
  for (const Rect& r : m_due.rects()) {
    if (by_buffer)
      wl_surface_damage_buffer(m_surface, r.x * scale, r.y * scale, r.cx * scale, r.cy * scale);
    else
      wl_surface_damage(m_surface, r.x, r.y, r.cx, r.cy);
  }
  m_due.clear();
  m_frame = wl_surface_frame(m_surface);
  static const wl_callback_listener listener = {&WaylandSurface::on_frame_done};
  wl_callback_add_listener(m_frame, &listener, this);
  wl_surface_commit(m_surface);
  b->set_busy();
}

// Brings the buffer up to the shadow: the rectangles it lacks, each layer
// pixel as a square of the buffer's scale.
void WaylandSurface::copy_stale(ShmBuffer& b) {
  int32_t scale = b.width() / std::max(1, m_shadow_size.cx);
  for (const Rect& r : b.stale().rects()) {
    int32_t right = std::min(r.x + r.cx, m_shadow_size.cx), bottom = std::min(r.y + r.cy, m_shadow_size.cy);
    for (int32_t y = std::max(r.y, 0); y < bottom; ++y) {
      const uint32_t* src = &m_shadow[static_cast<size_t>(y) * m_shadow_size.cx];
      for (int32_t sy = 0; sy < scale; ++sy) {
        uint32_t* dst = b.row(y * scale + sy);
        if (scale == 1) {
          std::memcpy(dst + r.x, src + r.x, static_cast<size_t>(right - r.x) * 4);
          continue;
        }
        for (int32_t x = std::max(r.x, 0); x < right; ++x) std::fill_n(dst + x * scale, scale, src[x]);
      }
    }
  }
  b.stale().clear();
}

bool WaylandSurface::begin_move(wl_seat* seat, uint32_t serial) {
  if (!m_toplevel || !seat) return false;
  xdg_toplevel_move(m_toplevel, seat, serial);
  return true;
}

}  // namespace os2::desktop::wayland
