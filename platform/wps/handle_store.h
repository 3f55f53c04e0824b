// Persistent object handles. A file-system object gets its HOBJECT the
// first time anyone asks for it, and keeps it across restarts of the shell
// host, because the table lives in the system profile:
//   application "PM_Workplace:Handles", key = the handle as 8 hex digits,
//   value = the object's host path (absolute, lexically normal);
//   application "PM_Workplace:Location", key = an object id such as
//   "<WP_DESKTOP>", value = the handle as 8 hex digits.
// A handle stays reserved for its path when the file goes away, so an
// ObjectList that still names it simply finds no object.
//
// Rewriting the whole profile for every new handle would make each one cost
// as much as the profile is long, so a new handle is first appended to a
// journal beside the profile (one write, kept by the kernel even when the
// host is killed), and the journal is folded into the profile in one
// rewrite when handles stop coming for a while, at load and at stop.
#pragma once

#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "os2/base.h"

namespace os2::wps {

class HandleStore {
 public:
  // File-system objects take handles from this base upwards.
  static constexpr HOBJECT kFirstHandle = 0x30001;
  // The journal's file name in the system directory.
  static constexpr const char* kJournalName = "OS2SYS.HANDLES";

  HandleStore() = default;
  ~HandleStore();
  HandleStore(const HandleStore&) = delete;
  HandleStore& operator=(const HandleStore&) = delete;

  // Reads the table from the system profile and the journal, forgetting
  // what was cached, and folds the journal in.
  void load();
  // Writes the journal's handles into the profile and empties the journal.
  bool fold();

  // The path's handle, assigned and stored when it has none; 0 when neither
  // the journal nor the profile can take it.
  HOBJECT handle_for(const std::filesystem::path& host_path);
  std::optional<HOBJECT> find(const std::filesystem::path& host_path) const;
  std::optional<std::filesystem::path> path_of(HOBJECT handle) const;

  // Object ids ("<WP_DESKTOP>"), compared without regard to case.
  bool set_object_id(const std::string& id, HOBJECT handle);
  std::optional<HOBJECT> object_id(const std::string& id) const;

 private:
  void remember(HOBJECT handle, const std::filesystem::path& path);
  bool append_to_journal(HOBJECT handle, const std::string& path);
  void replay_journal();
  bool fold_locked();
  void start_idle_folder();
  void stop_idle_folder();

  mutable std::mutex m_mutex;
  std::map<std::filesystem::path, HOBJECT> m_by_path;  // cache of the profile table
  std::map<HOBJECT, std::filesystem::path> m_by_handle;
  HOBJECT m_next = kFirstHandle;  // the next handle to assign
  std::filesystem::path m_journal_path;
  int m_journal = -1;  // open for appending while loaded
  std::vector<std::pair<HOBJECT, std::string>> m_unfolded;  // in the journal, not yet in the profile

  // Folds once no new handle came for a while.
  std::condition_variable m_wake;
  std::thread m_folder;
  bool m_stopping = false;
  unsigned m_appends = 0;  // counts appends, so the folder sees a quiet spell
};

std::string handle_key(HOBJECT handle);

}  // namespace os2::wps
