// See data_source.h.
#include "desktop/wayland/data_source.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "desktop/drag_data.h"
#include "desktop/uri_list.h"
#include "desktop/wayland/wayland_desktop.h"

namespace os2::desktop::wayland {

namespace {

// Writes `data` to a target's pipe and closes it, from a thread of its
// own. A reader that closed its end costs EPIPE on this thread only (the
// signal is blocked here); one that stops reading, kSendWait.
void write_later(int fd, std::shared_ptr<const std::string> data) {
  std::thread([fd, data = std::move(data)] {
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    size_t sent = 0;
    while (data && sent < data->size()) {
      pollfd p{fd, POLLOUT, 0};
      int ready = poll(&p, 1, static_cast<int>(kSendWait.count()));
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) break;
      ssize_t n = write(fd, data->data() + sent, data->size() - sent);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
    }
    close(fd);
  }).detach();
}

}  // namespace

DataSource::DataSource(WaylandDesktop& desktop, wl_data_device_manager* manager, wl_data_device* device)
    : m_desktop(desktop), m_manager(manager), m_device(device) {
  m_timer = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
  if (m_timer >= 0) m_desktop.watch_fd(m_timer, [this] { give_up_due(); });
}

DataSource::~DataSource() {
  if (m_drag.source) wl_data_source_destroy(m_drag.source);
  if (m_timer >= 0) {
    m_desktop.unwatch_fd(m_timer);
    close(m_timer);
  }
}

uint64_t DataSource::begin(const DragContent& content, wl_surface* origin, uint32_t serial) {
  if (m_drag.source || !origin || !serial || (content.items.empty() && content.paths.empty())) return 0;
  Drag drag;
  drag.id = m_next_id++;
  drag.source = wl_data_device_manager_create_data_source(m_manager);
  static const wl_data_source_listener listener = {&DataSource::on_target,         &DataSource::on_send,
                                                   &DataSource::on_cancelled,      &DataSource::on_drop_performed,
                                                   &DataSource::on_finished,       &DataSource::on_action};
  wl_data_source_add_listener(drag.source, &listener, this);
  if (!content.items.empty()) {
    drag.items = std::make_shared<const std::string>(content.items);
    wl_data_source_offer(drag.source, kDragItemsType);
  }
  if (!content.paths.empty()) {
    drag.uris = std::make_shared<const std::string>(make_uri_list(content.paths));
    wl_data_source_offer(drag.source, kUriListType);
  }
  wl_data_source_set_actions(drag.source,
                             WL_DATA_DEVICE_MANAGER_DND_ACTION_COPY | WL_DATA_DEVICE_MANAGER_DND_ACTION_MOVE);
  // A compositor that finds the serial stale cancels the source at once.
  wl_data_device_start_drag(m_device, drag.source, origin, nullptr, serial);
  m_desktop.connection().flush();
  m_drag = std::move(drag);
  return m_drag.id;
}

void DataSource::on_send(void* data, wl_data_source* source, const char* mime_type, int32_t fd) {
  auto* s = static_cast<DataSource*>(data);
  if (source != s->m_drag.source) {
    close(fd);
    return;
  }
  bool items = std::strcmp(mime_type, kDragItemsType) == 0, uris = std::strcmp(mime_type, kUriListType) == 0;
  write_later(fd, items ? s->m_drag.items : uris ? s->m_drag.uris : nullptr);
}

void DataSource::on_cancelled(void* data, wl_data_source* source) {
  auto* s = static_cast<DataSource*>(data);
  if (source == s->m_drag.source) s->end(false);
}

void DataSource::on_drop_performed(void* data, wl_data_source* source) {
  auto* s = static_cast<DataSource*>(data);
  if (source != s->m_drag.source || s->m_timer < 0) return;
  itimerspec wait{};
  wait.it_value.tv_sec = static_cast<time_t>(s->m_finish_wait.count() / 1000);
  wait.it_value.tv_nsec = static_cast<long>(s->m_finish_wait.count() % 1000) * 1000000L;
  timerfd_settime(s->m_timer, 0, &wait, nullptr);
}

void DataSource::on_finished(void* data, wl_data_source* source) {
  auto* s = static_cast<DataSource*>(data);
  if (source == s->m_drag.source) s->end(true);
}

void DataSource::give_up_due() {
  uint64_t expirations = 0;
  if (read(m_timer, &expirations, sizeof expirations) <= 0) return;
  if (m_drag.source) end(false);
}

// The source goes with the drag, so whatever the compositor says of it
// afterwards (a cancel after the finish) is never heard.
void DataSource::end(bool taken) {
  itimerspec off{};
  if (m_timer >= 0) timerfd_settime(m_timer, 0, &off, nullptr);
  wl_data_source_destroy(m_drag.source);
  m_desktop.connection().flush();
  m_desktop.post(DragFinished{m_drag.id, taken});
  m_drag = Drag{};
  // The compositor kept the button's release for the drag.
  m_desktop.drag_released();
}

}  // namespace os2::desktop::wayland
