// A surface's pixels as the compositor is shown them: a short chain of
// wl_shm buffers (XRGB8888, the layout of the layer's 0x00RRGGBB pixels),
// so the next frame is written into a buffer the compositor has released
// while it may still read the one shown. Each buffer remembers which
// rectangles changed since it was last written, so only those are copied
// into it. Called under the connection's lock.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "desktop/damage_list.h"

namespace os2::desktop::wayland {

class ShmBuffer {
 public:
  // `released` is called when the compositor lets go of the buffer.
  static std::unique_ptr<ShmBuffer> create(wl_shm* shm, int32_t width, int32_t height,
                                           std::function<void()> released);
  ~ShmBuffer();
  ShmBuffer(const ShmBuffer&) = delete;
  ShmBuffer& operator=(const ShmBuffer&) = delete;

  wl_buffer* buffer() const { return m_buffer; }
  int32_t width() const { return m_width; }
  int32_t height() const { return m_height; }
  uint32_t* row(int32_t y) { return m_pixels + static_cast<size_t>(y) * m_width; }
  // Attached and not yet released by the compositor: never written then.
  bool busy() const { return m_busy; }
  void set_busy() { m_busy = true; }
  // Rectangles (buffer coordinates, top row 0) this buffer lacks.
  DamageList& stale() { return m_stale; }

 private:
  ShmBuffer() = default;
  static void on_release(void* data, wl_buffer*);

  wl_buffer* m_buffer = nullptr;
  uint32_t* m_pixels = nullptr;
  size_t m_bytes = 0;
  int32_t m_width = 0, m_height = 0;
  bool m_busy = false;
  DamageList m_stale;
  std::function<void()> m_released;
};

class BufferChain {
 public:
  static constexpr size_t kMostBuffers = 3;

  // `released`: a buffer became free (a frame held back for want of one
  // may go now).
  explicit BufferChain(std::function<void()> released) : m_released(std::move(released)) {}

  // A buffer of this size the compositor does not hold, made when there is
  // none and the chain is not full; null when all are held (the next
  // frame callback or release comes first).
  ShmBuffer* acquire(wl_shm* shm, int32_t width, int32_t height);
  // Every buffer lacks this rectangle now.
  void damage(const Rect& r);
  void clear() { m_buffers.clear(); }

 private:
  std::vector<std::unique_ptr<ShmBuffer>> m_buffers;
  std::function<void()> m_released;
};

}  // namespace os2::desktop::wayland
