// See shm_buffers.h.
#include "desktop/wayland/shm_buffers.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

namespace os2::desktop::wayland {

// Provides a surface with shared-memory buffers that are drawn in turn. BufferChain::acquire hands
// out one that is not busy or makes another, and on_release clears the busy mark and then calls
// the owner. damage records a change in each buffer of the chain, so a writer can later bring any
// of them up to date from its stale list.
std::unique_ptr<ShmBuffer> ShmBuffer::create(wl_shm* shm, int32_t width, int32_t height,
                                             std::function<void()> released) {
  if (width <= 0 || height <= 0) return nullptr;
  // Widened before multiplying, so the product is not computed in 32 bits.
  size_t bytes = static_cast<size_t>(width) * height * 4;
  int fd = memfd_create("os2-surface", MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  std::unique_ptr<ShmBuffer> b(new ShmBuffer());
  if (ftruncate(fd, static_cast<off_t>(bytes)) == 0) {
    void* map = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (map != MAP_FAILED) {
      b->m_pixels = static_cast<uint32_t*>(map);
      b->m_bytes = bytes;
      wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(bytes));
      b->m_buffer = wl_shm_pool_create_buffer(pool, 0, width, height, width * 4, WL_SHM_FORMAT_XRGB8888);
      wl_shm_pool_destroy(pool);  // the buffer keeps the memory
    }
  }
  // The mapping and the pool's own duplicate of the descriptor stay valid after this.
  close(fd);
  if (!b->m_buffer) return nullptr;
  static const wl_buffer_listener listener = {&ShmBuffer::on_release};
  wl_buffer_add_listener(b->m_buffer, &listener, b.get());
  b->m_width = width, b->m_height = height;
  b->m_released = std::move(released);
  // A new buffer holds none of the picture, so its first write must copy everything.
  b->m_stale.add({0, 0, width, height});
  return b;
}

ShmBuffer::~ShmBuffer() {
  if (m_buffer) wl_buffer_destroy(m_buffer);
  if (m_pixels) munmap(m_pixels, m_bytes);
}

void ShmBuffer::on_release(void* data, wl_buffer*) {
  auto* b = static_cast<ShmBuffer*>(data);
  // Cleared before the handler runs, so an acquire made from there can return this buffer.
  b->m_busy = false;
  // The handler may retire this very buffer: it runs from a copy.
  if (auto released = b->m_released) released();
}

ShmBuffer* BufferChain::acquire(wl_shm* shm, int32_t width, int32_t height) {
  // Buffers of an older size are of no more use once released.
  std::erase_if(m_buffers, [&](const auto& b) {
    // A busy buffer of the old size stays and counts toward kMostBuffers until an acquire after
    // its release.
    return !b->busy() && (b->width() != width || b->height() != height);
  });
  for (auto& b : m_buffers)
    if (!b->busy() && b->width() == width && b->height() == height) return b.get();
  if (m_buffers.size() >= kMostBuffers) return nullptr;
  auto made = ShmBuffer::create(shm, width, height, m_released);
  if (!made) return nullptr;
  m_buffers.push_back(std::move(made));
  return m_buffers.back().get();
}

void BufferChain::damage(const Rect& r) {
  // Busy buffers are included: they will lack this change when they are used again.
  for (auto& b : m_buffers) b->stale().add(r);
}

}  // namespace os2::desktop::wayland
