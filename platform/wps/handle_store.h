// Persistent object handles. A file-system object gets its HOBJECT the
// first time anyone asks for it, and keeps it across restarts of the shell
// host, because the table lives in the system profile:
//   application "PM_Workplace:Handles", key = the handle as 8 hex digits,
//   value = the object's host path (absolute, lexically normal);
//   application "PM_Workplace:Location", key = an object id such as
//   "<WP_DESKTOP>", value = the handle as 8 hex digits.
// A handle stays reserved for its path when the file goes away, so an
// ObjectList that still names it simply finds no object.
#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "os2/base.h"

namespace os2::wps {

class HandleStore {
 public:
  // File-system objects take handles from this base upwards.
  static constexpr HOBJECT kFirstHandle = 0x30001;

  // Reads the table from the system profile, forgetting what was cached.
  void load();

  // The path's handle, assigned and stored when it has none; 0 when the
  // profile cannot take it.
  HOBJECT handle_for(const std::filesystem::path& host_path);
  std::optional<HOBJECT> find(const std::filesystem::path& host_path) const;
  std::optional<std::filesystem::path> path_of(HOBJECT handle) const;

  // Object ids ("<WP_DESKTOP>"), compared without regard to case.
  bool set_object_id(const std::string& id, HOBJECT handle);
  std::optional<HOBJECT> object_id(const std::string& id) const;

 private:
  mutable std::mutex m_mutex;
  std::map<std::filesystem::path, HOBJECT> m_by_path;  // cache of the profile table
  std::map<HOBJECT, std::filesystem::path> m_by_handle;
  HOBJECT m_next = kFirstHandle;  // the next handle to assign
};

std::string handle_key(HOBJECT handle);

}  // namespace os2::wps
