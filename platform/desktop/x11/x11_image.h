// A surface's pixels as the X server is shown them: an XImage the size of
// the window, in shared memory (MIT-SHM) when the server offers it, else
// in our own memory sent with XPutImage. It holds what was last presented,
// so an Expose is answered from it without asking the layer to repaint.
// All calls under the connection's lock.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <memory>

#include "desktop/desktop.h"
#include "gpi/pixel_buffer.h"

namespace os2::desktop::x11 {

class Connection;

class Image {
 public:
  // Nothing when the visual is not 24-bit TrueColor at 32 bits a pixel.
  static std::unique_ptr<Image> create(Connection& c, int width, int height);
  ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  int width() const { return m_image->width; }
  int height() const { return m_image->height; }
  bool shared() const { return m_shm.shmaddr != nullptr; }

  // Copies a rectangle of `pixels` (X coordinates: top row 0) into the
  // image and sends it to `window`.
  void present(const gpi::PixelBuffer& pixels, ::Window window, int x, int y, int w, int h);
  // Sends a rectangle of what the image holds (an Expose).
  void put(::Window window, int x, int y, int w, int h);

 private:
  Image(Connection& c) : m_c(c) {}
  void wait_for_server();

  Connection& m_c;
  XImage* m_image = nullptr;
  XShmSegmentInfo m_shm{};
  GC m_gc = nullptr;
  bool m_in_flight = false;  // a shared put the server may still be reading
};

}  // namespace os2::desktop::x11
