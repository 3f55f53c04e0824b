// See x11_image.h.
#include "desktop/x11/x11_image.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "desktop/x11/x11_connection.h"

namespace os2::desktop::x11 {

namespace {

// Our pixels are 0x00RRGGBB words, top row first: the layout of a 24-bit
// TrueColor visual at 32 bits a pixel with red at 0xff0000 (Xvfb's and
// most servers' default), so rows are copied as they are.
bool visual_matches(Connection& c) {
  Visual* v = DefaultVisual(c.display(), c.screen());
  return DefaultDepth(c.display(), c.screen()) == 24 && v->red_mask == 0xff0000 && v->green_mask == 0xff00 &&
         v->blue_mask == 0xff;
}

bool attach_shared(Connection& c, XImage*& image, XShmSegmentInfo& shm, int width, int height) {
  Display* d = c.display();
  if (!XShmQueryExtension(d) || std::getenv("OS2_X11_NO_SHM")) return false;
  image = XShmCreateImage(d, DefaultVisual(d, c.screen()), 24, ZPixmap, nullptr, &shm, width, height);
  if (!image) return false;
  shm.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * height, IPC_CREAT | 0600);
  if (shm.shmid >= 0) {
    shm.shmaddr = image->data = static_cast<char*>(shmat(shm.shmid, nullptr, 0));
    if (shm.shmaddr == reinterpret_cast<char*>(-1)) shm.shmaddr = image->data = nullptr;
  }
  bool ok = false;
  if (shm.shmaddr) {
    shm.readOnly = True;
    uint64_t errors = c.error_count();
    XShmAttach(d, &shm);
    XSync(d, False);
    ok = c.error_count() == errors;  // a remote server refuses the segment
  }
  // Once both sides hold it, the segment goes away with the last of them,
  // even if we crash.
  if (shm.shmid >= 0) shmctl(shm.shmid, IPC_RMID, nullptr);
  if (ok) return true;
  if (shm.shmaddr) shmdt(shm.shmaddr);
  shm = {};
  image->data = nullptr;
  XDestroyImage(image);
  image = nullptr;
  return false;
}

XImage* plain_image(Connection& c, int width, int height) {
  Display* d = c.display();
  XImage* image = XCreateImage(d, DefaultVisual(d, c.screen()), 24, ZPixmap, 0, nullptr, width, height, 32, 0);
  if (image) image->data = static_cast<char*>(std::calloc(static_cast<size_t>(image->bytes_per_line), height));
  return image;
}

}  // namespace

std::unique_ptr<Image> Image::create(Connection& c, int width, int height) {
  if (width <= 0 || height <= 0 || c.lost() || !visual_matches(c)) return nullptr;
  std::unique_ptr<Image> out(new Image(c));
  if (!attach_shared(c, out->m_image, out->m_shm, width, height)) out->m_image = plain_image(c, width, height);
  if (!out->m_image || out->m_image->bits_per_pixel != 32) return nullptr;
  out->m_gc = XCreateGC(c.display(), c.root(), 0, nullptr);
  return out;
}

Image::~Image() {
  if (!m_image) return;
  if (!m_c.lost()) {
    if (shared()) {
      XShmDetach(m_c.display(), &m_shm);
      XSync(m_c.display(), False);
    }
    if (m_gc) XFreeGC(m_c.display(), m_gc);
  }
  if (shared()) {
    shmdt(m_shm.shmaddr);
    m_image->data = nullptr;
  }
  XDestroyImage(m_image);  // frees plain data too
}

void Image::copy_painted(const gpi::PixelBuffer& pixels, int x, int y, int w, int h) {
  int right = std::min({x + w, width(), pixels.width()});
  int bottom = std::min({y + h, height(), pixels.height()});
  x = std::max(x, 0), y = std::max(y, 0);
  if (right <= x || bottom <= y) return;
  const gpi::Rgb* src = pixels.pixels().data();
  for (int row = y; row < bottom; ++row)
    std::memcpy(m_image->data + static_cast<size_t>(row) * m_image->bytes_per_line + x * 4,
                src + static_cast<size_t>(row) * pixels.width() + x, static_cast<size_t>(right - x) * 4);
  m_painted.add({x, y, right - x, bottom - y});
}

void Image::send_painted(::Window window) {
  for (const Rect& r : m_painted.rects()) put(window, r.x, r.y, r.cx, r.cy);
  m_painted.clear();
}

void Image::put(::Window window, int x, int y, int w, int h) {
  // An Expose may reach past the image while the window grows.
  w = std::min(x + w, width()) - std::max(x, 0);
  h = std::min(y + h, height()) - std::max(y, 0);
  x = std::max(x, 0), y = std::max(y, 0);
  if (m_c.lost() || w <= 0 || h <= 0) return;
  if (shared()) {
    XShmPutImage(m_c.display(), window, m_gc, m_image, x, y, x, y, w, h, False);
  } else {
    XPutImage(m_c.display(), window, m_gc, m_image, x, y, x, y, w, h);
  }
}

}  // namespace os2::desktop::x11
