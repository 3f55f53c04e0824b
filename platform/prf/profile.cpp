// An open profile; see profile.h.
#include "prf/profile.h"

#include "os2/prf.h"

namespace os2 {

Profile::Profile(std::filesystem::path path, WriteBack mode, LoadedProfile loaded)
    : m_path(std::move(path)), m_mode(mode), m_data(std::move(loaded.data)), m_stamp(loaded.stamp) {}

namespace {

// A profile reached through a symbolic link is written where the link
// points: renaming a new file over the link would replace the link itself.
// A link to a file not made yet counts too: the file is made at its target.
std::filesystem::path through_links(std::filesystem::path path) {
  std::error_code error;
  for (int hops = 0; hops < 40 && std::filesystem::is_symlink(path, error); ++hops) {
    auto target = std::filesystem::read_symlink(path, error);
    if (error) break;
    path = (path.parent_path() / target).lexically_normal();  // an absolute target replaces the base
  }
  return path;
}

}  // namespace

DosResult<std::shared_ptr<Profile>> Profile::open(const std::filesystem::path& given, WriteBack mode) {
  std::filesystem::path path = through_links(given);
  auto loaded = open_profile_file(path);
  if (!loaded) return Failure{loaded.error()};
  return std::shared_ptr<Profile>(new Profile(path, mode, std::move(*loaded)));
}

// A write-through profile reloads when another process changed the file;
// a held one keeps the picture it opened with, like PM's.
DosStatus Profile::refresh_locked() {
  if (m_mode != WriteBack::each_change) return Done{};
  auto stamp = stamp_of(m_path);
  if (stamp && *stamp == m_stamp) return Done{};
  auto loaded = open_profile_file(m_path);
  if (!loaded) return Failure{loaded.error()};
  m_data = std::move(loaded->data);
  m_stamp = loaded->stamp;
  return Done{};
}

DosResult<std::optional<Bytes>> Profile::query(const std::string& app, const std::optional<std::string>& key) {
  std::lock_guard lock(m_mutex);
  if (auto fresh = refresh_locked(); !fresh) return Failure{fresh.error()};
  if (!key) return m_data.key_names(app);
  const Bytes* value = m_data.find(app, *key);
  return value ? std::optional<Bytes>(*value) : std::nullopt;
}

DosResult<Bytes> Profile::query_apps() {
  std::lock_guard lock(m_mutex);
  if (auto fresh = refresh_locked(); !fresh) return Failure{fresh.error()};
  return m_data.app_names();
}

DosResult<KeyMap> Profile::query_app(const std::string& app) {
  std::lock_guard lock(m_mutex);
  if (auto fresh = refresh_locked(); !fresh) return Failure{fresh.error()};
  const KeyMap* keys = m_data.find_app(app);
  return keys ? *keys : KeyMap{};
}

DosStatus Profile::change(ProfileChange change) {
  std::lock_guard lock(m_mutex);
  m_data.apply(change);
  m_pending.push_back(std::move(change));
  if (m_mode == WriteBack::each_change) return flush_locked();
  return Done{};
}

DosStatus Profile::flush() {
  std::lock_guard lock(m_mutex);
  return flush_locked();
}

DosStatus Profile::flush_locked() {
  if (m_pending.empty()) return Done{};
  auto stored = store_profile_changes(m_path, m_pending);
  if (!stored && m_mode == WriteBack::each_change) {
    // A write-through change that failed is dropped, not kept to surface
    // later: the caller was told it did not happen. Reload before the next
    // query so memory matches the file again.
    m_pending.clear();
    m_stamp = {};
  }
  if (!stored) return Failure{stored.error()};
  m_pending.clear();
  m_data = std::move(stored->data);
  m_stamp = stored->stamp;
  return Done{};
}

}  // namespace os2
