// Our surfaces as drop targets of the seat's wl_data_device, and the door
// for the layer's own drags (data_source.h).
//
// A drag that enters one of our surfaces offers MIME types; the layer's
// own items (kDragItemsType, another process of the layer dragging) are
// preferred to a text/uri-list of local files, and a drag with neither is
// refused without the layer. At enter the data is asked for through a
// pipe whose read end the event thread watches (non-blocking): nothing
// waits for the source. Once it is in, every position goes to the layer
// as a DragOver, and the layer's answer (answer()) is the offer's accept
// and action, which the compositor keeps for the drop: a drop comes only
// where the last answer took it. leave becomes DragLeft, drop DragDropped,
// and finish() ends the offer (wl_data_offer_finish when the drop was
// taken, else the offer goes and the source hears it cancelled). The
// compositor's leave that follows a drop is passed over.
//
// What a drop may bring is bounded as on X11 (drag_data.h): past
// kMaxDropBytes of data the pipe is closed unread, past kMaxDropItems
// files the list is refused, with one line on stderr; the drag is then
// refused at every position.
//
// Called under the connection's lock: events on the event thread,
// answer() and finish() from the layer's.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "desktop/desktop.h"

namespace os2::desktop::wayland {

class DataSource;
class WaylandDesktop;

class DataDevice {
 public:
  // Nothing when the compositor offers no wl_data_device_manager or the
  // process has no seat.
  static std::unique_ptr<DataDevice> make(WaylandDesktop& desktop, wl_seat* seat);
  ~DataDevice();
  DataDevice(const DataDevice&) = delete;
  DataDevice& operator=(const DataDevice&) = delete;

  void answer(uint64_t drag, uint64_t sequence, DropAction action);
  void finish(uint64_t drag, bool accepted);
  // The layer's own drag (Desktop::begin_drag), from `origin` where the
  // button went down with `serial`.
  uint64_t begin_drag(const DragContent& content, wl_surface* origin, uint32_t serial);
  DataSource& source() { return *m_source; }

 private:
  // What an offer announced before it entered, as far as we care.
  struct Types {
    bool items = false;
    bool uris = false;
  };
  struct Drag {
    uint64_t id = 0;
    wl_data_offer* offer = nullptr;
    uint32_t serial = 0;             // the enter's, for accept
    wl_surface* surface = nullptr;   // ours, under the drag
    const char* wanted = nullptr;    // the MIME type read, null for none of use
    int fd = -1;                     // the pipe's read end while the data comes
    std::string data;
    std::shared_ptr<const DragContent> content;  // once read; null when it held nothing of use
    bool refused = false;            // nothing of use, or past the bounds
    bool position_due = false;       // a position waits for the data
    int32_t x = 0, y = 0;            // the latest position, desktop coordinates
    uint64_t sequence = 0;           // the latest position the layer heard of
    DropAction sent = DropAction::kNone;  // what the offer says now
  };
  // A drop the layer has not finished yet.
  struct Dropped {
    uint64_t id = 0;
    wl_data_offer* offer = nullptr;
    uint64_t sequence = 0;  // the position the drop followed
    DropAction action = DropAction::kNone;
  };

  DataDevice(WaylandDesktop& desktop, wl_data_device_manager* manager, wl_seat* seat);

  static void on_data_offer(void* data, wl_data_device*, wl_data_offer* offer);
  static void on_enter(void* data, wl_data_device*, uint32_t serial, wl_surface* surface, wl_fixed_t x,
                       wl_fixed_t y, wl_data_offer* offer);
  static void on_leave(void* data, wl_data_device*);
  static void on_motion(void* data, wl_data_device*, uint32_t time, wl_fixed_t x, wl_fixed_t y);
  static void on_drop(void* data, wl_data_device*);
  static void on_selection(void* data, wl_data_device*, wl_data_offer* offer);
  static void on_offer(void* data, wl_data_offer* offer, const char* mime_type);
  static void on_source_actions(void*, wl_data_offer*, uint32_t) {}
  static void on_action(void*, wl_data_offer*, uint32_t) {}

  void moved(wl_fixed_t x, wl_fixed_t y);
  void start_reading();
  void readable();
  void stop_reading();
  void received();
  void too_big();
  void tell_position();
  void send_answer(DropAction action);
  // Forgets the drag and its offer; the layer hears DragLeft when it
  // knew of it.
  void end_drag();
  void forget_offer(wl_data_offer* offer);

  WaylandDesktop& m_desktop;
  wl_data_device_manager* m_manager = nullptr;
  wl_data_device* m_device = nullptr;
  std::unique_ptr<DataSource> m_source;
  std::map<wl_data_offer*, Types> m_offers;  // announced, not yet entered
  Drag m_drag;
  std::vector<Dropped> m_dropped;
  uint64_t m_next_id = 1;
};

}  // namespace os2::desktop::wayland
