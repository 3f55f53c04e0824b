// A surface's pixels as the X server is shown them: an XImage the size of
// the window, in shared memory (MIT-SHM) when the server offers it, else
// in our own memory sent with XPutImage. It holds what the layer last
// finished painting, so an Expose is answered from it without asking the
// layer to repaint.
//
// Painted rectangles are copied in as each paint ends and sent together
// later (send_painted), so a window whose children paint one by one goes
// to the server in one request or a few. A shared image is written again
// without waiting for the server to have read an earlier put of it: the
// server then shows newer pixels of that rectangle sooner, and the put
// that follows every write shows them in full.
// All calls under the connection's lock.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <memory>

#include "desktop/desktop.h"
#include "desktop/damage_list.h"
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

  // Copies a painted rectangle of `pixels` (X coordinates: top row 0)
  // into the image, to be sent by send_painted().
  void copy_painted(const gpi::PixelBuffer& pixels, int x, int y, int w, int h);
  bool has_painted() const { return !m_painted.empty(); }
  // Sends what was copied in since the last call to `window`.
  void send_painted(::Window window);
  // Sends a rectangle of what the image holds (an Expose).
  void put(::Window window, int x, int y, int w, int h);

 private:
  Image(Connection& c) : m_c(c) {}

  Connection& m_c;
  XImage* m_image = nullptr;
  XShmSegmentInfo m_shm{};
  GC m_gc = nullptr;
  DamageList m_painted;  // copied in, not yet sent
};

}  // namespace os2::desktop::x11
