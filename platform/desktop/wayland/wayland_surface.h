// One of our top-level windows on the compositor: a wl_surface that is an
// xdg_toplevel (or, for a pop-up, an xdg_popup of the surface the user
// works in) while the layer shows it, and has no role while hidden. PM
// draws everything, title bar and border included, so client-side
// decorations are asked for where the compositor offers the choice.
//
// Pixels: the layer paints into pixels(); each finished paint is copied
// into a shadow image at once (the painting thread may go on drawing),
// and present() sends what changed in a buffer the compositor does not
// hold, with only the changed rectangles damaged and a frame callback, so
// frames never outrun the compositor. The buffer scale follows the
// largest integer scale of the outputs the surface is on: each layer pixel
// becomes a square of device pixels, sharp rather than blurred.
//
// Positions: Wayland gives a toplevel no place on the screen. The frame
// PM asked for is kept and reported back; only its size is ever changed
// by the compositor (a configure with a size, for a sizeable frame).
// Called under the connection's lock.
#pragma once

#include <wayland-client.h>

#include <memory>
#include <vector>

#include "desktop/desktop.h"
#include "desktop/wayland/shm_buffers.h"
#include "gpi/pixel_buffer.h"

struct xdg_surface;
struct xdg_toplevel;
struct xdg_popup;
struct zxdg_toplevel_decoration_v1;

namespace os2::desktop::wayland {

class WaylandDesktop;

// The app id our toplevels carry: the program's name.
std::string surface_app_id();

class WaylandSurface {
 public:
  WaylandSurface(WaylandDesktop& desktop, WindowId id, const SurfaceInfo& info);
  ~WaylandSurface();
  WaylandSurface(const WaylandSurface&) = delete;
  WaylandSurface& operator=(const WaylandSurface&) = delete;

  WindowId id() const { return m_id; }
  const SurfaceInfo& info() const { return m_info; }
  wl_surface* surface() const { return m_surface; }
  bool mapped() const { return m_xdg != nullptr; }
  // The pop-up's parent while it shows, 0 otherwise.
  WindowId parent() const { return m_parent; }

  // What the layer says now. A pop-up is shown as a child of `parent`
  // (null: none to be had, it shows as a toplevel instead). A surface is
  // hidden only after its pop-ups (the desktop sees to that).
  void update(const SurfaceInfo& info, WaylandSurface* parent);
  std::shared_ptr<gpi::PixelBuffer> pixels();
  void painted(const Rect& area);
  // Sends what was painted, when the compositor is ready for a frame.
  void present();
  // Pixels not yet sent, or a frame not yet shown.
  bool presenting() const { return !m_due.empty() || m_frame; }
  // The compositor moves the toplevel with the pointer (button 1 held
  // since `serial`).
  bool begin_move(wl_seat* seat, uint32_t serial);

 private:
  void map(WaylandSurface* parent);
  void unmap();
  void make_toplevel();
  void make_popup(WaylandSurface& parent);
  void set_size_limits();
  void resize_shadow(Size want);
  void copy_stale(ShmBuffer& b);

  static void on_configure(void* data, xdg_surface* xdg, uint32_t serial);
  static void on_toplevel_configure(void* data, xdg_toplevel*, int32_t width, int32_t height, wl_array* states);
  static void on_close(void* data, xdg_toplevel*);
  static void on_popup_configure(void* data, xdg_popup*, int32_t x, int32_t y, int32_t width, int32_t height);
  static void on_popup_done(void* data, xdg_popup*);
  static void on_frame_done(void* data, wl_callback* callback, uint32_t time);
  static void on_enter(void* data, wl_surface*, wl_output* output);
  static void on_leave(void* data, wl_surface*, wl_output* output);

  WaylandDesktop& m_desktop;
  const WindowId m_id;
  SurfaceInfo m_info;                    // as the layer last said, with the compositor's size
  wl_surface* m_surface = nullptr;
  xdg_surface* m_xdg = nullptr;          // with a role while shown
  xdg_toplevel* m_toplevel = nullptr;
  xdg_popup* m_popup = nullptr;
  zxdg_toplevel_decoration_v1* m_decoration = nullptr;
  WindowId m_parent = 0;                 // a pop-up's parent
  bool m_configured = false;             // the first configure was acknowledged
  Size m_suggested;                      // the toplevel's latest configure, 0x0: ours to choose
  bool m_minimized = false;              // asked of the compositor
  wl_callback* m_frame = nullptr;        // the last frame not yet shown
  std::vector<wl_output*> m_outputs;     // the outputs the surface is on
  int32_t m_scale = 1;                   // buffer scale in use

  std::shared_ptr<gpi::PixelBuffer> m_pixels;  // what the layer paints
  std::vector<uint32_t> m_shadow;              // what it finished painting (top row first)
  Size m_shadow_size;
  DamageList m_due;                            // painted, not yet presented (shadow coordinates)
  BufferChain m_buffers{[this] { present(); }};
};

}  // namespace os2::desktop::wayland
