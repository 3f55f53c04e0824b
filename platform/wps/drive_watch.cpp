// The drive table kept between requests; see drive_watch.h.
#include "wps/drive_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "prf/profile_registry.h"
#include "wps/path_bridge.h"

namespace os2::wps {

namespace fs = std::filesystem;

namespace {

// Whatever can make the profile file at its path read differently.
constexpr uint32_t kProfileEvents = IN_CREATE | IN_DELETE | IN_MOVED_TO | IN_MOVED_FROM | IN_CLOSE_WRITE | IN_MODIFY |
                                    IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;

// The directory moved or went away: the watch sees the profile no more.
constexpr uint32_t kWatchLost = IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF;

// An event about the profile itself, or one after which we cannot tell:
// the queue overflowed, or the watch was lost.
bool touches_profile(const inotify_event& event) {
  if (event.mask & (IN_Q_OVERFLOW | kWatchLost)) return true;
  return event.len > 0 && std::strcmp(event.name, kSystemProfileName) == 0;
}

}  // namespace

DriveWatch::~DriveWatch() { close_locked(); }

void DriveWatch::close_locked() {
  if (m_inotify >= 0) ::close(m_inotify);
  m_inotify = -1;
  m_fresh = false;
}

void DriveWatch::watch(const fs::path& system_dir) {
  std::lock_guard lock(m_mutex);
  close_locked();
  std::error_code error;
  if (fs::is_symlink(system_dir / kSystemProfileName, error)) return;
  m_inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (m_inotify < 0) return;
  if (::inotify_add_watch(m_inotify, system_dir.c_str(), kProfileEvents | IN_ONLYDIR) < 0) close_locked();
}

// Drains the queued events; true when one of them concerns the profile,
// or when the watch cannot tell. A lost watch is dropped, so from then on
// every lookup reads the table.
bool DriveWatch::profile_changed_locked() {
  if (m_inotify < 0) return true;
  bool changed = false;
  bool lost = false;
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    ssize_t got = ::read(m_inotify, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      lost = lost || errno != EAGAIN;
      break;
    }
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      changed = changed || touches_profile(*event);
      lost = lost || (event->mask & kWatchLost) != 0;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  if (lost) close_locked();
  return changed || lost;
}

const std::vector<DriveMapping>& DriveWatch::drives_locked() {
  if (profile_changed_locked() || !m_fresh) {
    m_drives = drive_table();
    m_fresh = m_inotify >= 0;
  }
  return m_drives;
}

std::optional<std::string> DriveWatch::os2_name_of(const fs::path& host_path) {
  std::lock_guard lock(m_mutex);
  return wps::os2_name_of(host_path, drives_locked());
}

std::optional<fs::path> DriveWatch::host_path_of(std::string_view os2_name) {
  std::lock_guard lock(m_mutex);
  return wps::host_path_of(os2_name, drives_locked());
}

}  // namespace os2::wps
