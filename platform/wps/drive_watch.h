// The drive table as the shell's objects name themselves by it, kept
// between requests. Reading it from the system profile each time costs a
// look at the profile file for every name the shell hands out; instead an
// inotify watch on the system directory tells when the profile file was
// replaced, written or removed (by this process or any other), and the
// table is read again only then. The kernel queues the event before the
// writer's rename returns, so a request that follows a change sees it.
//
// Without a watch (no inotify, or a profile reached through a symbolic
// link, whose target the watch would not see) every lookup reads the table.
#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/paths.h"

namespace os2::wps {

class DriveWatch {
 public:
  DriveWatch() = default;
  ~DriveWatch();
  DriveWatch(const DriveWatch&) = delete;
  DriveWatch& operator=(const DriveWatch&) = delete;

  // Starts watching the profile in `system_dir`, dropping any earlier watch.
  void watch(const std::filesystem::path& system_dir);

  // The fully qualified OS/2 name of a host path; none when no drive maps it.
  std::optional<std::string> os2_name_of(const std::filesystem::path& host_path);
  // The host path of a fully qualified OS/2 name, as path_bridge.h's
  // host_path_of finds it.
  std::optional<std::filesystem::path> host_path_of(std::string_view os2_name);

 private:
  const std::vector<DriveMapping>& drives_locked();
  bool profile_changed_locked();
  void close_locked();

  std::mutex m_mutex;
  int m_inotify = -1;
  std::vector<DriveMapping> m_drives;
  bool m_fresh = false;  // m_drives matches the profile as last seen
};

}  // namespace os2::wps
