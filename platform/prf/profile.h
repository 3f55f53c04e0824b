// One open profile: what PrfOpenProfile hands out a handle for, and what
// stands behind HINI_USERPROFILE and HINI_SYSTEMPROFILE. A profile opened
// by name keeps its changes in memory until it is closed; the user and
// system profiles write each change through at once and pick up what other
// processes wrote before each query.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "dos/result.h"
#include "prf/profile_data.h"
#include "prf/profile_file.h"

namespace os2 {

enum class WriteBack { on_close, each_change };

class Profile {
 public:
  static DosResult<std::shared_ptr<Profile>> open(const std::filesystem::path& path, WriteBack mode);

  // The value, or the PM name list for a null key (nullopt if absent).
  DosResult<std::optional<Bytes>> query(const std::string& app, const std::optional<std::string>& key);
  DosResult<Bytes> query_apps();
  // A copy of one application's keys (empty when it has none).
  DosResult<KeyMap> query_app(const std::string& app);
  DosStatus change(ProfileChange change);
  // Writes pending changes back; the profile stays usable either way.
  DosStatus flush();

  const std::filesystem::path& path() const { return m_path; }

 private:
  Profile(std::filesystem::path path, WriteBack mode, LoadedProfile loaded);
  DosStatus refresh_locked();
  DosStatus flush_locked();

  std::mutex m_mutex;
  std::filesystem::path m_path;         // host file behind the profile
  WriteBack m_mode;
  ProfileData m_data;                   // the file as loaded, plus our changes
  FileStamp m_stamp;                    // the file version m_data came from
  std::vector<ProfileChange> m_pending; // changes not yet written back
};

}  // namespace os2
