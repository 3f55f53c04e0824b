// Profile handles; see profile_registry.h.
#include "prf/profile_registry.h"

#include <map>
#include <mutex>

#include "core/handle_table.h"
#include "core/handle_tags.h"
#include "dos/paths.h"
#include "dos/system_dirs.h"
#include "os2/prf.h"

namespace os2 {
namespace fs = std::filesystem;

namespace {

// A function-local static is built on first use, so the table is ready even when another file's
// static initializer opens a profile.
HandleTable<Profile>& opened_profiles() {
  static HandleTable<Profile> table(handle_tag::profile);
  return table;
}

// The user and system profiles, one per file: the system directory is read
// from the environment at each call, and tests move it between cases.
DosResult<std::shared_ptr<Profile>> well_known(const char* file_name) {
  // One lock covers lookup, open and insert. Without it two threads asking first for the same file
  // could each open it and end up with separate Profile objects.
  static std::mutex mutex;
  static std::map<fs::path, std::shared_ptr<Profile>> profiles;
  fs::path path = system_directory() / file_name;
  std::lock_guard lock(mutex);
  if (auto it = profiles.find(path); it != profiles.end()) return it->second;
  // These profiles stay in the map and have no closing call here that would flush them, so changes
  // are written as they happen. A failed open is not stored, and the next call tries again.
  auto profile = Profile::open(path, WriteBack::each_change);
  if (!profile) return Failure{profile.error()};
  profiles.emplace(path, *profile);
  return *profile;
}

}  // namespace

DosResult<HINI> open_profile(std::string_view name) {
  auto path = resolve_file_name(name);
  if (!path) return Failure{PRFERR_FILE_NOT_OPENED};
  auto profile = Profile::open(*path, WriteBack::on_close);
  if (!profile) return Failure{profile.error()};
  return opened_profiles().add(*profile);
}

DosStatus close_profile(HINI hini) {
  // Removing first makes a second close fail with ERROR_INVALID_HANDLE, while the returned pointer
  // keeps the profile alive for the flush.
  auto profile = opened_profiles().remove(hini);
  if (!profile) return Failure{ERROR_INVALID_HANDLE};
  return profile->flush();
}

DosResult<std::shared_ptr<Profile>> profile_for(HINI hini) {
  if (hini == HINI_USERPROFILE) return well_known(kUserProfileName);
  if (hini == HINI_SYSTEMPROFILE) return well_known(kSystemProfileName);
  auto profile = opened_profiles().get(hini);
  if (!profile) return Failure{ERROR_INVALID_HANDLE};
  return profile;
}

std::optional<std::string> system_profile_string(const std::string& app, const std::string& key) {
  auto profile = profile_for(HINI_SYSTEMPROFILE);
  if (!profile) return std::nullopt;
  auto value = (*profile)->query(app, key);
  // A failed query and a successful query that found no such key both end as nothing.
  if (!value || !value->has_value()) return std::nullopt;
  return value_as_string(**value);
}

KeyMap system_profile_app(const std::string& app) {
  auto profile = profile_for(HINI_SYSTEMPROFILE);
  if (!profile) return {};
  auto keys = (*profile)->query_app(app);
  return keys ? std::move(*keys) : KeyMap{};
}

std::string value_as_string(const Bytes& value) {
  std::string text(value.begin(), value.end());
  // Without a zero, find gives npos and substr keeps the whole text: "ab\0cd" becomes "ab", "ab"
  // stays "ab".
  return text.substr(0, text.find('\0'));
}

}  // namespace os2
