// Maps the layer's 32-bit handles to the objects behind them. A handle
// carries a slot index and a generation, so a handle that outlived its
// object (or was never ours) is rejected instead of reaching a new object
// that reuses the slot. Thread-safe; lookups return shared ownership so an
// object stays alive while a caller uses it even if another thread frees
// its handle meanwhile.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace os2 {

template <typename T>
class HandleTable {
 public:
  // tag: the top 4 bits of every handle of this table, so handles of
  // different kinds never collide. Must be non-zero, so no handle is 0 and
  // none is one of the small reserved values (HWND_DESKTOP and friends).
  explicit HandleTable(uint32_t tag) : m_tag(tag & 0xf) {}

  uint32_t add(std::shared_ptr<T> object) {
    std::lock_guard lock(m_mutex);
    uint32_t index;
    if (!m_free.empty()) {
      index = m_free.back();
      m_free.pop_back();
    } else {
      index = static_cast<uint32_t>(m_slots.size());
      m_slots.push_back({});
    }
    Slot& slot = m_slots[index];
    slot.generation = (slot.generation + 1) & kGenerationMask;
    if (slot.generation == 0) slot.generation = 1;
    slot.object = std::move(object);
    return make_handle(index, slot.generation);
  }

  std::shared_ptr<T> get(uint32_t handle) const {
    std::lock_guard lock(m_mutex);
    const Slot* slot = find(handle);
    return slot ? slot->object : nullptr;
  }

  // Returns the object that was removed, or null for a stale handle.
  std::shared_ptr<T> remove(uint32_t handle) {
    std::lock_guard lock(m_mutex);
    Slot* slot = const_cast<Slot*>(find(handle));
    if (!slot) return nullptr;
    auto object = std::move(slot->object);
    slot->object.reset();
    m_free.push_back(index_of(handle));
    return object;
  }

  // Every live object, in slot order.
  std::vector<std::pair<uint32_t, std::shared_ptr<T>>> all() const {
    std::lock_guard lock(m_mutex);
    std::vector<std::pair<uint32_t, std::shared_ptr<T>>> out;
    for (uint32_t i = 0; i < m_slots.size(); ++i)
      if (m_slots[i].object) out.emplace_back(make_handle(i, m_slots[i].generation), m_slots[i].object);
    return out;
  }

  size_t size() const {
    std::lock_guard lock(m_mutex);
    return m_slots.size() - m_free.size();
  }

 private:
  static constexpr uint32_t kIndexBits = 18;
  static constexpr uint32_t kGenerationMask = (1u << (28 - kIndexBits)) - 1;

  struct Slot {
    uint32_t generation = 0;
    std::shared_ptr<T> object;
  };

  uint32_t make_handle(uint32_t index, uint32_t generation) const {
    return (m_tag << 28) | (generation << kIndexBits) | (index + 1);
  }
  static uint32_t index_of(uint32_t handle) { return (handle & ((1u << kIndexBits) - 1)) - 1; }

  const Slot* find(uint32_t handle) const {
    if ((handle >> 28) != m_tag) return nullptr;
    uint32_t low = handle & ((1u << kIndexBits) - 1);
    if (low == 0) return nullptr;
    uint32_t index = low - 1;
    if (index >= m_slots.size()) return nullptr;
    const Slot& slot = m_slots[index];
    if (!slot.object || slot.generation != ((handle >> kIndexBits) & kGenerationMask)) return nullptr;
    return &slot;
  }

  uint32_t m_tag;
  mutable std::mutex m_mutex;
  std::vector<Slot> m_slots;
  std::vector<uint32_t> m_free;
};

}  // namespace os2
