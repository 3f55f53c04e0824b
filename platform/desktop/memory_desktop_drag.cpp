// The memory desktop's drags: another program's drag over our surfaces,
// driven by tests, and the layer's answers to it. See memory_desktop.h.
#include "desktop/memory_desktop.h"

namespace os2::desktop {

uint64_t MemoryDesktop::user_drag_begin(DragContent content) {
  std::lock_guard lock(m_mutex);
  uint64_t id = m_next_drag++;
  m_drags[id].content = std::make_shared<const DragContent>(std::move(content));
  return id;
}

uint64_t MemoryDesktop::user_drag_to(uint64_t drag, WindowId surface, int32_t x, int32_t y) {
  uint64_t sequence = 0;
  {
    std::lock_guard lock(m_mutex);
    auto it = m_drags.find(drag);
    if (it == m_drags.end()) return 0;
    DragRecord& record = it->second.record;
    sequence = ++record.sequence;
    record.answer.reset();
    m_pointer.x = x;
    m_pointer.y = y;
    m_events.push_back(DragOver{drag, sequence, surface, x, y, it->second.content});
  }
  wake();
  return sequence;
}

void MemoryDesktop::user_drag_leave(uint64_t drag) {
  {
    std::lock_guard lock(m_mutex);
    if (!m_drags.count(drag)) return;
    m_events.push_back(DragLeft{drag});
  }
  wake();
}

void MemoryDesktop::user_drag_drop(uint64_t drag) {
  {
    std::lock_guard lock(m_mutex);
    if (!m_drags.count(drag)) return;
    m_events.push_back(DragDropped{drag});
  }
  wake();
}

std::optional<MemoryDesktop::DragRecord> MemoryDesktop::drag_record(uint64_t drag) const {
  std::lock_guard lock(m_mutex);
  auto it = m_drags.find(drag);
  if (it == m_drags.end()) return std::nullopt;
  return it->second.record;
}

void MemoryDesktop::answer_drag(uint64_t drag, uint64_t sequence, DropAction action) {
  std::lock_guard lock(m_mutex);
  auto it = m_drags.find(drag);
  if (it == m_drags.end() || it->second.record.sequence != sequence) return;
  it->second.record.answer = action;
}

void MemoryDesktop::finish_drag(uint64_t drag, bool accepted) {
  std::lock_guard lock(m_mutex);
  auto it = m_drags.find(drag);
  if (it != m_drags.end() && !it->second.record.finished) it->second.record.finished = accepted;
}

}  // namespace os2::desktop
