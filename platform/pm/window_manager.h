// The process's PM state: the window table and tree, the class registry,
// the message queues by thread, focus and activation, and the windows that
// stand for our surfaces and for other programs' frames. The public PM calls
// in the other files of this folder are thin entry points over it.
#pragma once

#include <map>
#include <mutex>
#include <thread>

#include "core/handle_table.h"
#include "pm/message_queue.h"
#include "pm/window.h"

namespace os2::pm {

class WindowManager {
 public:
  static WindowManager& instance();

  // Guards every Window field and the tree. Never held while a window
  // procedure or hook runs, nor while waiting for another thread.
  std::recursive_mutex& lock() { return m_lock; }

  // ---- Windows ----
  WindowPtr find(HWND hwnd) const;          // any window, incl. desktop, object and foreign
  WindowPtr find_ours(HWND hwnd) const;     // kNormal windows only
  HWND add(WindowPtr window);
  void remove(HWND hwnd);
  std::vector<WindowPtr> all_windows() const;
  WindowPtr desktop_window() const { return m_desktop; }

  // The chain of parents up to (excluding) the desktop or object window.
  bool is_descendant(HWND hwnd, HWND ancestor) const;
  // The window's top-level ancestor (a child of the desktop), or 0.
  HWND top_level_of(HWND hwnd) const;

  // Top-level windows by desktop id (our surfaces and foreign frames).
  HWND hwnd_for_desktop_id(desktop::WindowId id) const;
  void bind_desktop_id(desktop::WindowId id, HWND hwnd);
  void unbind_desktop_id(desktop::WindowId id);
  // The HWND of a foreign window, made on first use.
  HWND foreign_hwnd(desktop::WindowId id);
  // Forgets the window of a foreign program that went away.
  void forget_foreign(desktop::WindowId id);

  // ---- Classes ----
  bool register_class(const std::string& key, std::shared_ptr<WindowClass> cls);
  std::shared_ptr<WindowClass> find_class(const std::string& key) const;

  // ---- Queues ----
  QueuePtr queue_of_current_thread() const;
  QueuePtr queue_of(HWND hwnd) const;
  void add_queue(QueuePtr queue);
  void remove_queue(const QueuePtr& queue);
  QueuePtr find_queue(HMQ hmq) const;
  std::vector<QueuePtr> queues() const;

  // ---- Anchor blocks (one per thread) ----
  HAB anchor_of_current_thread() const;
  HAB initialize_current_thread();
  bool terminate(HAB hab);

  // ---- Focus and activation (process-wide) ----
  HWND focus = 0;
  HWND active = 0;  // our active frame, 0 when another program is active

 private:
  WindowManager();
  mutable std::recursive_mutex m_lock;
  HandleTable<Window> m_windows;
  WindowPtr m_desktop;
  WindowPtr m_object;
  std::map<std::string, std::shared_ptr<WindowClass>> m_classes;
  std::map<desktop::WindowId, HWND> m_by_desktop_id;
  std::map<std::thread::id, QueuePtr> m_queues;
  HandleTable<MessageQueue> m_queue_handles;
  std::map<std::thread::id, HAB> m_anchors;
  uint32_t m_next_anchor = 1;
};

inline WindowManager& wm() { return WindowManager::instance(); }

// Key of a class name: predefined classes are small integers passed as
// pointers, as PM does.
std::string class_key(PCSZ name);

}  // namespace os2::pm
