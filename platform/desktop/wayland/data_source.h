// The layer's own drags leaving for the screen: a wl_data_source offering
// the layer's drag items (kDragItemsType) and, for the files among them,
// text/uri-list, started with the serial of the button press that began
// it on our surface. The compositor then carries the drag (our surfaces
// hear of it through data_device.h as of any other program's). A target
// asks for the data with a pipe; it is written from a thread of its own,
// so neither the event thread nor the layer's waits for the reader, and a
// reader that stops reading is given up after kSendWait. dnd_finished
// ends the drag taken; cancelled ends it not taken, and a cancel after
// the finish (sway sends both) is passed over. A target that never
// finishes a drop is given up after kFinishWait, not taken. The layer
// hears DragFinished.
//
// Called under the connection's lock: begin() from the layer's thread,
// events on the event thread.
#pragma once

#include <wayland-client.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "desktop/desktop.h"

namespace os2::desktop::wayland {

class WaylandDesktop;

// As on X11: long enough for a slow target, short enough that a stuck one
// does not keep DrgDrag waiting.
inline constexpr std::chrono::milliseconds kFinishWait{5000};
inline constexpr std::chrono::milliseconds kSendWait{5000};

class DataSource {
 public:
  DataSource(WaylandDesktop& desktop, wl_data_device_manager* manager, wl_data_device* device);
  ~DataSource();
  DataSource(const DataSource&) = delete;
  DataSource& operator=(const DataSource&) = delete;

  // 0 when no drag could start (one is under way, nothing to carry, no
  // surface of ours where the button went down).
  uint64_t begin(const DragContent& content, wl_surface* origin, uint32_t serial);
  // For tests: a shorter wait than kFinishWait.
  void set_finish_wait(std::chrono::milliseconds wait) { m_finish_wait = wait; }

 private:
  struct Drag {
    uint64_t id = 0;
    wl_data_source* source = nullptr;
    std::shared_ptr<const std::string> items, uris;
  };

  static void on_target(void*, wl_data_source*, const char*) {}
  static void on_send(void* data, wl_data_source* source, const char* mime_type, int32_t fd);
  static void on_cancelled(void* data, wl_data_source* source);
  static void on_drop_performed(void* data, wl_data_source* source);
  static void on_finished(void* data, wl_data_source* source);
  static void on_action(void*, wl_data_source*, uint32_t) {}

  void end(bool taken);
  void give_up_due();

  WaylandDesktop& m_desktop;
  wl_data_device_manager* m_manager;
  wl_data_device* m_device;
  Drag m_drag;
  uint64_t m_next_id = 1;
  int m_timer = -1;  // armed from the drop until the finish
  std::chrono::milliseconds m_finish_wait = kFinishWait;
};

}  // namespace os2::desktop::wayland
