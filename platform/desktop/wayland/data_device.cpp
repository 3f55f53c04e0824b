// See data_device.h.
#include "desktop/wayland/data_device.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "desktop/drag_data.h"
#include "desktop/uri_list.h"
#include "desktop/wayland/data_source.h"
#include "desktop/wayland/wayland_desktop.h"

namespace os2::desktop::wayland {

namespace {

// Version 3 brings the actions (copy, move) and finish.
constexpr uint32_t kVersion = 3;

// Wayland knows no link: a target that would link takes a copy.
uint32_t wire_action(DropAction action) {
  switch (action) {
    case DropAction::kNone: return WL_DATA_DEVICE_MANAGER_DND_ACTION_NONE;
    case DropAction::kMove: return WL_DATA_DEVICE_MANAGER_DND_ACTION_MOVE;
    case DropAction::kCopy:
    case DropAction::kLink: return WL_DATA_DEVICE_MANAGER_DND_ACTION_COPY;
  }
  // Reached only by a value outside the enumerators, which then counts as a refusal.
  return WL_DATA_DEVICE_MANAGER_DND_ACTION_NONE;
}

}  // namespace

std::unique_ptr<DataDevice> DataDevice::make(WaylandDesktop& desktop, wl_seat* seat) {
  auto offered = desktop.connection().offered(wl_data_device_manager_interface.name);
  // Older managers lack the actions and the finish request that send_answer() and finish() rely
  // on, so there is no drag and drop at all with them.
  if (!offered || !seat || offered->version < kVersion) return nullptr;
  auto* manager = static_cast<wl_data_device_manager*>(
      wl_registry_bind(desktop.connection().registry(), offered->name, &wl_data_device_manager_interface, kVersion));
  return std::unique_ptr<DataDevice>(new DataDevice(desktop, manager, seat));
}

DataDevice::DataDevice(WaylandDesktop& desktop, wl_data_device_manager* manager, wl_seat* seat)
    : m_desktop(desktop), m_manager(manager) {
  m_device = wl_data_device_manager_get_data_device(manager, seat);
  static const wl_data_device_listener listener = {&DataDevice::on_data_offer, &DataDevice::on_enter,
                                                   &DataDevice::on_leave,      &DataDevice::on_motion,
                                                   &DataDevice::on_drop,       &DataDevice::on_selection};
  wl_data_device_add_listener(m_device, &listener, this);
  m_source = std::make_unique<DataSource>(desktop, manager, m_device);
}

DataDevice::~DataDevice() {
  // The watch on the pipe calls back into this object, so it ends first. The source was built on
  // the manager and the device and goes before either. An offer is owned by one of m_drag,
  // m_dropped and m_offers at a time, so none is destroyed twice.
  stop_reading();
  m_source.reset();
  if (m_drag.offer) wl_data_offer_destroy(m_drag.offer);
  for (const Dropped& d : m_dropped) wl_data_offer_destroy(d.offer);
  for (const auto& [offer, types] : m_offers) wl_data_offer_destroy(offer);
  wl_data_device_release(m_device);
  wl_data_device_manager_destroy(m_manager);
}

uint64_t DataDevice::begin_drag(const DragContent& content, wl_surface* origin, uint32_t serial) {
  return m_source->begin(content, origin, serial);
}

// ---- Offers ----------------------------------------------------------------------

void DataDevice::on_data_offer(void* data, wl_data_device*, wl_data_offer* offer) {
  auto* d = static_cast<DataDevice*>(data);
  static const wl_data_offer_listener listener = {&DataDevice::on_offer, &DataDevice::on_source_actions,
                                                  &DataDevice::on_action};
  wl_data_offer_add_listener(offer, &listener, d);
  // The offer waits here while its types come in one by one through on_offer(), until on_enter()
  // takes it over for a drag or on_selection() drops it.
  d->m_offers[offer] = Types{};
}

void DataDevice::on_offer(void* data, wl_data_offer* offer, const char* mime_type) {
  auto* d = static_cast<DataDevice*>(data);
  auto it = d->m_offers.find(offer);
  if (it == d->m_offers.end()) return;
  if (std::strcmp(mime_type, kDragItemsType) == 0) it->second.items = true;
  if (std::strcmp(mime_type, kUriListType) == 0) it->second.uris = true;
}

// The clipboard is not the layer's business.
void DataDevice::on_selection(void* data, wl_data_device*, wl_data_offer* offer) {
  // A null offer means the clipboard is empty, which leaves nothing to destroy.
  if (offer) static_cast<DataDevice*>(data)->forget_offer(offer);
}

void DataDevice::forget_offer(wl_data_offer* offer) {
  m_offers.erase(offer);
  wl_data_offer_destroy(offer);
}

// ---- The drag over our surfaces ---------------------------------------------------

void DataDevice::on_enter(void* data, wl_data_device*, uint32_t serial, wl_surface* surface, wl_fixed_t x,
                          wl_fixed_t y, wl_data_offer* offer) {
  auto* d = static_cast<DataDevice*>(data);
  if (d->m_drag.offer) d->end_drag();  // a drag we never heard the end of
  if (!offer) return;                  // a drag within another client only
  auto it = d->m_offers.find(offer);
  Types types = it == d->m_offers.end() ? Types{} : it->second;
  // The offer now belongs to m_drag. Left in the map, it would be destroyed a second time by the
  // destructor.
  if (it != d->m_offers.end()) d->m_offers.erase(it);
  Drag& drag = d->m_drag;
  drag = Drag{};
  drag.id = d->m_next_id++;
  drag.offer = offer;
  drag.serial = serial;
  drag.surface = surface;
  // Our own item format wins over the URI list when the source offers both; null means it offers
  // neither.
  drag.wanted = types.items ? kDragItemsType : types.uris ? kUriListType : nullptr;
  // A refused drag keeps its offer, so that leave or drop can destroy it, but it is neither read
  // nor reported to the layer.
  drag.refused = !drag.wanted || !d->m_desktop.surface_of(surface);
  if (drag.refused) return;
  // The content is not there yet, so this only notes the position as due; received() reports it
  // once the data is in.
  d->moved(x, y);
  d->start_reading();
}

void DataDevice::on_motion(void* data, wl_data_device*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
  auto* d = static_cast<DataDevice*>(data);
  if (d->m_drag.offer && !d->m_drag.refused) d->moved(x, y);
}

void DataDevice::on_leave(void* data, wl_data_device*) {
  auto* d = static_cast<DataDevice*>(data);
  if (d->m_drag.offer) d->end_drag();
}

void DataDevice::on_drop(void* data, wl_data_device*) {
  auto* d = static_cast<DataDevice*>(data);
  Drag& drag = d->m_drag;
  if (!drag.offer) return;
  // A drop counts only when the data has arrived, a position was reported and the latest answer
  // sent was not a refusal. A drop made while the pipe is still being read is therefore cancelled.
  if (!drag.content || drag.sequence == 0 || drag.sent == DropAction::kNone) {
    d->end_drag();  // the offer goes unfinished: the source hears the drop cancelled
    return;
  }
  // The offer stays for finish(); the leave that follows finds no drag.
  d->m_dropped.push_back({drag.id, drag.offer, drag.sequence, drag.sent});
  d->m_desktop.post(DragDropped{drag.id});
  // Cleared directly, not through end_drag(), which would destroy the offer that m_dropped now
  // owns and post a DragLeft after the DragDropped.
  drag = Drag{};
}

// Surface coordinates through the frame PM has for the surface.
void DataDevice::moved(wl_fixed_t x, wl_fixed_t y) {
  WaylandSurface* s = m_desktop.surface_of(m_drag.surface);
  if (!s) return;
  const Rect& f = s->info().frame;
  m_drag.x = f.x + wl_fixed_to_int(x);
  // Wayland counts y down from the top, PM up from the bottom. With f.y 100 and f.cy 200, surface
  // row 0 becomes 100 + 200 - 1 - 0 = 299 and row 199 becomes 100.
  m_drag.y = f.y + f.cy - 1 - wl_fixed_to_int(y);
  if (m_drag.content)
    tell_position();
  else
    m_drag.position_due = true;
}

void DataDevice::tell_position() {
  WaylandSurface* s = m_desktop.surface_of(m_drag.surface);
  if (!s) return;
  // Numbers start at 1, so a sequence of 0 means the layer has not heard of this drag; on_drop()
  // and end_drag() both rely on that.
  m_desktop.post(DragOver{m_drag.id, ++m_drag.sequence, s->id(), m_drag.x, m_drag.y, m_drag.content});
}

void DataDevice::answer(uint64_t drag, uint64_t sequence, DropAction action) {
  for (Dropped& d : m_dropped)
    if (d.id == drag && d.sequence == sequence) d.action = action;  // the answer to the position the drop followed
  // An answer to an older position is ignored, as the pointer has moved on and a newer answer is
  // due.
  if (!m_drag.offer || drag != m_drag.id || sequence != m_drag.sequence) return;
  send_answer(action);
}

// What the compositor keeps for the drop: the type we would take and the
// action, sent only when they change.
void DataDevice::send_answer(DropAction action) {
  if (action == m_drag.sent) return;
  m_drag.sent = action;
  // The serial is the one from on_enter(). A null type tells the compositor that we would take
  // nothing here.
  wl_data_offer_accept(m_drag.offer, m_drag.serial, action == DropAction::kNone ? nullptr : m_drag.wanted);
  uint32_t wire = wire_action(action);
  // The same action is given as supported and as preferred, so the compositor has no other one to
  // choose.
  wl_data_offer_set_actions(m_drag.offer, wire, wire);
  m_desktop.connection().flush();
}

void DataDevice::finish(uint64_t drag, bool accepted) {
  auto it = std::find_if(m_dropped.begin(), m_dropped.end(), [drag](const Dropped& d) { return d.id == drag; });
  // An unknown id, or a second finish for the same drag, does nothing.
  if (it == m_dropped.end()) return;
  // Destroying the offer without this request tells the source that the drop was cancelled, so a
  // refusal needs no message of its own.
  if (accepted && it->action != DropAction::kNone) wl_data_offer_finish(it->offer);
  wl_data_offer_destroy(it->offer);
  m_dropped.erase(it);
  m_desktop.connection().flush();
}

void DataDevice::end_drag() {
  stop_reading();
  // Posted only if the layer was told of a position; otherwise it would hear the end of a drag it
  // never saw begin.
  if (m_drag.sequence > 0) m_desktop.post(DragLeft{m_drag.id});
  if (m_drag.offer) wl_data_offer_destroy(m_drag.offer);
  m_drag = Drag{};
}

// ---- The data ---------------------------------------------------------------------

void DataDevice::start_reading() {
  // Only our end is non-blocking: the source's writes may block as they like.
  int ends[2];
  // Close-on-exec keeps both ends out of programs started meanwhile; a write end held open there
  // would keep the end of the data from showing.
  if (pipe2(ends, O_CLOEXEC) != 0) {
    m_drag.refused = true;
    return;
  }
  fcntl(ends[0], F_SETFL, O_NONBLOCK);
  wl_data_offer_receive(m_drag.offer, m_drag.wanted, ends[1]);
  m_desktop.connection().flush();
  // It must also be closed for reading to finish: while we hold a write end, read() never reports
  // the end of the data.
  close(ends[1]);  // the source holds its own copy now
  m_drag.fd = ends[0];
  m_desktop.watch_fd(m_drag.fd, [this] { readable(); });
}

void DataDevice::stop_reading() {
  // Makes a second call harmless, as when received() has already stopped and then calls too_big().
  if (m_drag.fd < 0) return;
  m_desktop.unwatch_fd(m_drag.fd);
  close(m_drag.fd);
  m_drag.fd = -1;
}

// As much as the pipe holds now; one byte past the bound is enough to
// refuse.
void DataDevice::readable() {
  char piece[64 * 1024];
  for (;;) {
    // The data held here is at most kMaxDropBytes, so room is at least 1. A room of 0 would make
    // read() return 0 and pass for the end of the data. With the bound exactly reached, one more
    // byte is asked for, and getting it means too big.
    size_t room = std::min(sizeof piece, kMaxDropBytes + 1 - m_drag.data.size());
    ssize_t n = read(m_drag.fd, piece, room);
    if (n < 0 && errno == EINTR) continue;
    // The pipe is empty for now; the watch stays and calls again when more arrives.
    if (n < 0 && errno == EAGAIN) return;
    if (n <= 0) return received();  // the end, or an error: what came is all there is
    m_drag.data.append(piece, static_cast<size_t>(n));
    if (m_drag.data.size() > kMaxDropBytes) return too_big();
  }
}

void DataDevice::too_big() {
  std::fprintf(stderr, "A drop of more than %zu bytes or %zu files was refused.\n", kMaxDropBytes, kMaxDropItems);
  stop_reading();
  m_drag.data.clear();
  // No content was set, so no position was reported and `sent` is still kNone: later motion is
  // ignored and a drop is cancelled.
  m_drag.refused = true;
  m_drag.position_due = false;
}

void DataDevice::received() {
  stop_reading();
  auto content = std::make_shared<DragContent>();
  if (m_drag.wanted == kDragItemsType) {
    content->items = std::move(m_drag.data);
  } else {
    auto paths = parse_uri_list(m_drag.data, kMaxDropItems);
    // More than kMaxDropItems paths refuses the whole drop instead of taking the first ones.
    if (!paths) return too_big();
    content->paths = std::move(*paths);
  }
  m_drag.data.clear();
  // Happens when the source wrote nothing, or a list holding only comments and refused URIs.
  if (content->items.empty() && content->paths.empty()) {
    m_drag.refused = true;
    return;
  }
  m_drag.content = std::move(content);
  // However often the pointer moved during the read, the layer hears one position, the latest, as
  // moved() overwrote the earlier ones.
  if (m_drag.position_due) {
    m_drag.position_due = false;
    tell_position();
  }
}

}  // namespace os2::desktop::wayland
