// The memory desktop's drags: another program's drag over our surfaces,
// driven by tests, the layer's answers to it, and the layer's own drags
// between its surfaces. See memory_desktop.h.
#include "desktop/memory_desktop.h"

namespace os2::desktop {

// Makes the drag's record but queues no event, so the layer first hears of the drag from
// user_drag_to. The id comes from the counter begin_drag also uses, so a test's drag and the
// layer's own never share an entry in m_drags. Finishing a drag leaves its entry there, and
// drag_record still answers afterwards.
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
    // Each position takes a new number and voids the earlier answer: once position 2 is out,
    // answer_drag ignores an answer that names position 1.
    sequence = ++record.sequence;
    record.answer.reset();
    m_pointer.x = x;
    m_pointer.y = y;
    m_events.push_back(DragOver{drag, sequence, surface, x, y, it->second.content});
  }
  // Called with the lock released: m_mutex is not recursive, so a wake handler that called back
  // into the desktop would deadlock.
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
  {
    std::lock_guard lock(m_mutex);
    auto it = m_drags.find(drag);
    if (it == m_drags.end() || it->second.record.sequence != sequence) return;
    it->second.record.answer = action;
    // For a test's drag the answer is only recorded. For the layer's own drag it may be what a
    // button release was waiting for, and then the release is carried out now.
    if (drag != m_own_drag.id || !m_own_drag.release_due) return;
    own_drag_released_locked();
  }
  wake();
}

void MemoryDesktop::finish_drag(uint64_t drag, bool accepted) {
  {
    std::lock_guard lock(m_mutex);
    auto it = m_drags.find(drag);
    if (it == m_drags.end() || it->second.record.finished) return;
    it->second.record.finished = accepted;
    // Only the layer's own drag, once dropped, reports DragFinished; clearing m_own_drag then lets
    // begin_drag start another.
    if (drag != m_own_drag.id || !m_own_drag.dropped) return;
    m_events.push_back(DragFinished{drag, accepted});
    m_own_drag = {};
  }
  wake();
}

// ---- The layer's own drag ----------------------------------------------------

uint64_t MemoryDesktop::own_drag() const {
  std::lock_guard lock(m_mutex);
  return m_own_drag.id;
}

uint64_t MemoryDesktop::begin_drag(const DragContent& content) {
  uint64_t id = 0;
  {
    std::lock_guard lock(m_mutex);
    // One own drag at a time, and only while a button is held, because the button's release is
    // what ends it.
    if (m_own_drag.id || !m_pointer.buttons) return 0;
    id = m_next_drag++;
    m_drags[id].content = std::make_shared<const DragContent>(content);
    m_own_drag = OwnDrag{id};
    // Reports the starting position at once, so the surface under the pointer can answer before
    // the pointer moves.
    own_drag_moved_locked();
  }
  wake();
  return id;
}

// Searches from the top of the stack and passes over foreign windows, even one that covers the
// point.
WindowId MemoryDesktop::surface_at_locked(int32_t x, int32_t y) const {
  for (auto it = m_stack.rbegin(); it != m_stack.rend(); ++it) {
    const Window* w = find(*it);
    if (w && !w->foreign && w->surface.info.visible && w->surface.info.state != WindowState::kMinimized &&
        w->surface.info.frame.contains(x, y))
      return *it;
  }
  return 0;
}

void MemoryDesktop::own_drag_moved_locked() {
  if (m_own_drag.dropped || m_own_drag.release_due) return;  // the button is up already
  Drag& drag = m_drags[m_own_drag.id];
  WindowId over = surface_at_locked(m_pointer.x, m_pointer.y);
  if (!over) {
    // Sent once on leaving, as `over` becomes 0 below. Going straight from one surface to another
    // sends only the DragOver for the new one.
    if (m_own_drag.over) m_events.push_back(DragLeft{m_own_drag.id});
  } else {
    drag.record.answer.reset();
    m_events.push_back(
        DragOver{m_own_drag.id, ++drag.record.sequence, over, m_pointer.x, m_pointer.y, drag.content});
  }
  m_own_drag.over = over;
}

// Ends in a wait, a drop or a cancel. If position 3 is still unanswered, release_due is set and
// answer_drag calls this again when the answer to 3 arrives.
void MemoryDesktop::own_drag_released_locked() {
  const Drag& drag = m_drags[m_own_drag.id];
  if (m_own_drag.over && !drag.record.answer) {
    m_own_drag.release_due = true;  // the target has not answered the last position yet
    return;
  }
  m_own_drag.release_due = false;
  if (m_own_drag.over && drag.record.answer.value_or(DropAction::kNone) != DropAction::kNone) {
    // The drag stays under way after the drop until finish_drag reports how it went.
    m_own_drag.dropped = true;
    m_events.push_back(DragDropped{m_own_drag.id});
    return;
  }
  if (m_own_drag.over) m_events.push_back(DragLeft{m_own_drag.id});
  m_events.push_back(DragFinished{m_own_drag.id, false});
  m_own_drag = {};
}

}  // namespace os2::desktop
