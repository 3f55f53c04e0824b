// See window_manager.h.
#include "pm/window_manager.h"

#include <algorithm>
#include <cstdio>

#include "core/handle_tags.h"

namespace os2::pm {

namespace {
// The desktop and object windows get fixed handles and stay outside the handle table. They have no
// class, procedure or queue, and their parent stays 0.
WindowPtr make_special(HWND hwnd, WindowKind kind) {
  auto w = std::make_shared<Window>();
  w->hwnd = hwnd;
  w->kind = kind;
  w->style = WS_VISIBLE;
  return w;
}
}  // namespace

WindowManager& WindowManager::instance() {
  // Never destroyed: other threads and exit handlers may still reach it.
  static WindowManager* const manager = new WindowManager();
  return *manager;
}

WindowManager::WindowManager()
    : m_windows(handle_tag::window),
      m_desktop(make_special(HWND_DESKTOP, WindowKind::kDesktop)),
      m_object(make_special(HWND_OBJECT, WindowKind::kObject)),
      m_queue_handles(handle_tag::queue) {}

std::string class_key(PCSZ name) {
  uintptr_t value = reinterpret_cast<uintptr_t>(name);
  // A pointer from 0xffff0000 to 0xffffffff carries a number in its low half: 0xffff0001 shifted
  // right by 16 is 0xffff, and the low half gives the key "#1".
  if ((value >> 16) == 0xffff) {
    // Built by appending: GCC 12 warns falsely (-Wrestrict) on "#" + string.
    std::string key("#");
    key.append(std::to_string(value & 0xffff));
    return key;
  }
  // A null name gives the empty key, so callers can pass one without a check of their own.
  return name ? std::string(name) : std::string();
}

// ---- Windows ---------------------------------------------------------------------

WindowPtr WindowManager::find(HWND hwnd) const {
  // These two are not in m_windows, so they have to be matched before the table is asked.
  if (hwnd == HWND_DESKTOP) return m_desktop;
  if (hwnd == HWND_OBJECT) return m_object;
  return m_windows.get(hwnd);
}

WindowPtr WindowManager::find_ours(HWND hwnd) const {
  WindowPtr w = m_windows.get(hwnd);
  // Foreign frames share the handle table with our windows, so the kind has to be tested too.
  // Callers rely on this to get a window that has a class and a procedure.
  return w && w->kind == WindowKind::kNormal ? w : nullptr;
}

HWND WindowManager::add(WindowPtr window) {
  HWND hwnd = m_windows.add(window);
  // The handle exists only once the table has taken the window, so it is written back here for
  // code that holds just the WindowPtr.
  window->hwnd = hwnd;
  return hwnd;
}

void WindowManager::remove(HWND hwnd) { m_windows.remove(hwnd); }

std::vector<WindowPtr> WindowManager::all_windows() const {
  // The result includes foreign frames but neither the desktop nor the object window. Its shared
  // pointers keep the windows alive even if their handles are removed meanwhile.
  std::vector<WindowPtr> out;
  for (auto& [h, w] : m_windows.all()) out.push_back(w);
  return out;
}

bool WindowManager::is_descendant(HWND hwnd, HWND ancestor) const {
  std::lock_guard guard(m_lock);
  WindowPtr w = find(hwnd);
  while (w && w->kind == WindowKind::kNormal) {
    // The comparison starts with the parent, so a window is not its own descendant. It comes
    // before the lookup, so HWND_DESKTOP or HWND_OBJECT can match as ancestor although the walk
    // stops there.
    if (w->parent == ancestor) return true;
    w = find(w->parent);
  }
  return false;
}

HWND WindowManager::top_level_of(HWND hwnd) const {
  std::lock_guard guard(m_lock);
  WindowPtr w = find(hwnd);
  // A foreign frame has the desktop as parent and so answers with itself. A chain that ends at the
  // object window, or at a handle no longer known, gives 0.
  while (w && (w->kind == WindowKind::kNormal || w->kind == WindowKind::kForeign)) {
    if (w->parent == HWND_DESKTOP) return w->hwnd;
    w = find(w->parent);
  }
  return 0;
}

HWND WindowManager::hwnd_for_desktop_id(desktop::WindowId id) const {
  std::lock_guard guard(m_lock);
  auto it = m_by_desktop_id.find(id);
  return it == m_by_desktop_id.end() ? 0 : it->second;
}

void WindowManager::bind_desktop_id(desktop::WindowId id, HWND hwnd) {
  std::lock_guard guard(m_lock);
  m_by_desktop_id[id] = hwnd;
}

void WindowManager::unbind_desktop_id(desktop::WindowId id) {
  std::lock_guard guard(m_lock);
  m_by_desktop_id.erase(id);
}

HWND WindowManager::foreign_hwnd(desktop::WindowId id) {
  // One lock spans the lookup and the insertion, so two threads cannot make two handles for the
  // same desktop id. The calls inside take the lock again, which needs the mutex to be recursive.
  std::lock_guard guard(m_lock);
  if (HWND known = hwnd_for_desktop_id(id)) return known;
  if (!desktop::desktop().is_foreign(id)) return 0;
  auto w = std::make_shared<Window>();
  w->kind = WindowKind::kForeign;
  w->parent = HWND_DESKTOP;
  w->desktop_id = id;
  w->is_frame = true;
  HWND hwnd = add(w);
  m_by_desktop_id[id] = hwnd;
  return hwnd;
}

void WindowManager::forget_foreign(desktop::WindowId id) {
  std::lock_guard guard(m_lock);
  auto it = m_by_desktop_id.find(id);
  if (it == m_by_desktop_id.end()) return;
  WindowPtr w = find(it->second);
  // Our own surfaces are in the same map; they are left alone here and go through
  // unbind_desktop_id instead.
  if (!w || w->kind != WindowKind::kForeign) return;
  // The handle is read through the iterator, so the map entry has to be erased last.
  remove(it->second);
  m_by_desktop_id.erase(it);
}

// ---- Classes -----------------------------------------------------------------------

bool WindowManager::register_class(const std::string& key, std::shared_ptr<WindowClass> cls) {
  // Existing windows hold their own shared pointer to the class and a copy of its procedure, so
  // replacing the entry affects only windows created later.
  std::lock_guard guard(m_lock);
  // Registering a class again replaces it, as PM allows for a private class.
  m_classes[key] = std::move(cls);
  return true;
}

std::shared_ptr<WindowClass> WindowManager::find_class(const std::string& key) const {
  std::lock_guard guard(m_lock);
  auto it = m_classes.find(key);
  return it == m_classes.end() ? nullptr : it->second;
}

// ---- Queues -------------------------------------------------------------------------

QueuePtr WindowManager::queue_of_current_thread() const {
  std::lock_guard guard(m_lock);
  auto it = m_queues.find(std::this_thread::get_id());
  return it == m_queues.end() ? nullptr : it->second;
}

QueuePtr WindowManager::queue_of(HWND hwnd) const {
  WindowPtr w = find(hwnd);
  if (!w) return nullptr;
  std::lock_guard guard(m_lock);
  // The window holds its queue weakly, so this is null once the queue is gone, and also for the
  // desktop, object and foreign windows, which have none.
  return w->queue.lock();
}

void WindowManager::add_queue(QueuePtr queue) {
  std::lock_guard guard(m_lock);
  // The handle is set while the parameter still owns the queue; the next line moves it into the
  // map, keyed by the owning thread.
  queue->set_handle(m_queue_handles.add(queue));
  m_queues[queue->owner()] = std::move(queue);
}

void WindowManager::remove_queue(const QueuePtr& queue) {
  std::lock_guard guard(m_lock);
  m_queue_handles.remove(queue->handle());
  m_queues.erase(queue->owner());
}

QueuePtr WindowManager::find_queue(HMQ hmq) const { return m_queue_handles.get(hmq); }

std::vector<QueuePtr> WindowManager::queues() const {
  std::lock_guard guard(m_lock);
  // A copy lets the caller go through the queues after the lock is released, with each one kept
  // alive by its pointer.
  std::vector<QueuePtr> out;
  for (auto& [t, q] : m_queues) out.push_back(q);
  return out;
}

// ---- Anchor blocks ---------------------------------------------------------------

HAB WindowManager::anchor_of_current_thread() const {
  std::lock_guard guard(m_lock);
  auto it = m_anchors.find(std::this_thread::get_id());
  return it == m_anchors.end() ? 0 : it->second;
}

HAB WindowManager::initialize_current_thread() {
  std::lock_guard guard(m_lock);
  // Indexing creates a zero entry for a new thread, and a nonzero one is returned unchanged, so
  // repeated calls give the same anchor. The mask keeps the counter out of the tag in the top four
  // bits: the first anchor is the tag shifted by 28, plus 1.
  HAB& hab = m_anchors[std::this_thread::get_id()];
  if (!hab) hab = (handle_tag::anchor << 28) | (m_next_anchor++ & 0x0fffffff);
  return hab;
}

bool WindowManager::terminate(HAB hab) {
  std::lock_guard guard(m_lock);
  auto it = m_anchors.find(std::this_thread::get_id());
  // A thread can end only its own anchor; a handle that belongs to another thread gives false and
  // changes nothing.
  if (it == m_anchors.end() || it->second != hab) return false;
  m_anchors.erase(it);
  return true;
}

}  // namespace os2::pm
