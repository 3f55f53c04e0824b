// Persistent handles in the system profile and its journal; see
// handle_store.h.
//
// The journal holds one record per new handle, each written with a single
// append: "<8 hex digits> <length of the path in decimal> <path>\n". The
// length lets a path hold any character; a record cut short by a crash
// ends the replay, and the next load folds and empties the journal, so
// nothing is ever appended after a torn record.
#include "wps/handle_store.h"

#include "core/fd_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/text_fold.h"
#include "dos/system_dirs.h"
#include "prf/profile.h"
#include "prf/profile_registry.h"
#include "wps/system_profile.h"

namespace os2::wps {

namespace fs = std::filesystem;

namespace {

constexpr const char* kHandlesApp = "PM_Workplace:Handles";
constexpr const char* kLocationApp = "PM_Workplace:Location";
// How long no new handle must come before the journal is folded.
constexpr auto kQuietSpell = std::chrono::seconds(2);

std::optional<HOBJECT> parse_handle(const std::string& text) {
  if (text.empty() || text.size() > 8) return std::nullopt;
  char* end = nullptr;
  unsigned long value = std::strtoul(text.c_str(), &end, 16);
  if (*end != '\0' || value == 0) return std::nullopt;
  return static_cast<HOBJECT>(value);
}

std::string journal_record(HOBJECT handle, const std::string& path) {
  return handle_key(handle) + " " + std::to_string(path.size()) + " " + path + "\n";
}

// The complete records of a journal's text, in order.
std::vector<std::pair<HOBJECT, std::string>> parse_journal(const std::string& text) {
  std::vector<std::pair<HOBJECT, std::string>> records;
  size_t at = 0;
  while (at < text.size()) {
    if (text.size() - at < 10 || text[at + 8] != ' ') break;
    auto handle = parse_handle(text.substr(at, 8));
    size_t length_end = text.find(' ', at + 9);
    if (!handle || length_end == std::string::npos || length_end == at + 9) break;
    std::string digits = text.substr(at + 9, length_end - at - 9);
    if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 6) break;
    size_t length = std::stoul(digits);
    size_t path_at = length_end + 1;
    if (length == 0 || text.size() < path_at + length + 1 || text[path_at + length] != '\n') break;
    records.emplace_back(*handle, text.substr(path_at, length));
    at = path_at + length + 1;
  }
  return records;
}

bool write_all(int fd, const std::string& data) { return os2::write_all(fd, data.data(), data.size()); }

std::string read_all(int fd) {
  std::string text;
  char buffer[65536];
  ::lseek(fd, 0, SEEK_SET);
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  return text;
}

}  // namespace

std::string handle_key(HOBJECT handle) {
  char text[9];
  std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(handle));
  return text;
}

HandleStore::~HandleStore() {
  stop_idle_folder();
  std::lock_guard lock(m_mutex);
  fold_locked();
  if (m_journal >= 0) ::close(m_journal);
}

void HandleStore::load() {
  stop_idle_folder();
  {
    std::lock_guard lock(m_mutex);
    m_by_path.clear();
    m_by_handle.clear();
    m_unfolded.clear();
    m_next = kFirstHandle;
    for (const auto& [key, value] : system_profile_app(kHandlesApp)) {
      auto handle = parse_handle(key);
      std::string path = value_as_string(value);
      if (!handle || path.empty()) continue;  // a damaged entry is skipped, never reused
      remember(*handle, path);
    }
    if (m_journal >= 0) ::close(m_journal);
    m_journal_path = system_directory() / kJournalName;
    m_journal = ::open(m_journal_path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    replay_journal();
    fold_locked();
  }
  start_idle_folder();
}

void HandleStore::remember(HOBJECT handle, const fs::path& path) {
  m_by_path[path] = handle;
  m_by_handle[handle] = path;
  if (handle >= m_next) m_next = handle + 1;
}

// What a host that was killed had handed out but not folded yet.
void HandleStore::replay_journal() {
  if (m_journal < 0) return;
  std::string text = read_all(m_journal);
  auto records = parse_journal(text);
  for (const auto& [handle, path] : records) {
    // The profile wins where both name a handle: it was written later.
    if (m_by_handle.count(handle)) continue;
    remember(handle, path);
    m_unfolded.emplace_back(handle, path);
  }
  // A torn last record must not run into the next one, even if the fold fails.
  if (!text.empty() && text.back() != '\n') write_all(m_journal, "\n");
}

bool HandleStore::append_to_journal(HOBJECT handle, const std::string& path) {
  return m_journal >= 0 && write_all(m_journal, journal_record(handle, path));
}

bool HandleStore::fold() {
  std::lock_guard lock(m_mutex);
  return fold_locked();
}

// One rewrite of the profile for everything in the journal, then an empty
// journal. Killed in between, the journal is only replayed and folded again.
bool HandleStore::fold_locked() {
  if (m_unfolded.empty()) {
    if (m_journal >= 0) ::ftruncate(m_journal, 0);  // only torn or already-folded records
    return true;
  }
  auto profile = Profile::open(system_directory() / kSystemProfileName, WriteBack::on_close);
  if (!profile) return false;
  for (const auto& [handle, path] : m_unfolded) {
    Bytes value(path.begin(), path.end());
    value.push_back(0);
    if (!profile.value()->change(ProfileChange{kHandlesApp, handle_key(handle), std::move(value)})) return false;
  }
  if (!profile.value()->flush()) return false;
  m_unfolded.clear();
  if (m_journal >= 0) ::ftruncate(m_journal, 0);
  return true;
}

void HandleStore::start_idle_folder() {
  std::lock_guard lock(m_mutex);
  m_stopping = false;
  m_folder = std::thread([this] {
    std::unique_lock held(m_mutex);
    while (!m_stopping) {
      if (m_unfolded.empty()) {
        m_wake.wait(held);
        continue;
      }
      unsigned seen = m_appends;
      if (m_wake.wait_for(held, kQuietSpell, [&] { return m_stopping || m_appends != seen; })) continue;
      fold_locked();
    }
  });
}

void HandleStore::stop_idle_folder() {
  {
    std::lock_guard lock(m_mutex);
    m_stopping = true;
  }
  m_wake.notify_all();
  if (m_folder.joinable()) m_folder.join();
}

HOBJECT HandleStore::handle_for(const fs::path& host_path) {
  fs::path key = host_path.lexically_normal();
  std::lock_guard lock(m_mutex);
  if (auto it = m_by_path.find(key); it != m_by_path.end()) return it->second;
  HOBJECT handle = m_next;
  if (append_to_journal(handle, key.string())) {
    m_unfolded.emplace_back(handle, key.string());
    ++m_appends;
    m_wake.notify_all();
  } else if (!system_profile::write(kHandlesApp, handle_key(handle), key.string())) {
    return 0;
  }
  remember(handle, key);
  return handle;
}

std::optional<HOBJECT> HandleStore::find(const fs::path& host_path) const {
  std::lock_guard lock(m_mutex);
  auto it = m_by_path.find(host_path.lexically_normal());
  if (it == m_by_path.end()) return std::nullopt;
  return it->second;
}

std::optional<fs::path> HandleStore::path_of(HOBJECT handle) const {
  std::lock_guard lock(m_mutex);
  auto it = m_by_handle.find(handle);
  if (it == m_by_handle.end()) return std::nullopt;
  return it->second;
}

bool HandleStore::set_object_id(const std::string& id, HOBJECT handle) {
  return system_profile::write(kLocationApp, core::folded(id), handle_key(handle));
}

std::optional<HOBJECT> HandleStore::object_id(const std::string& id) const {
  auto text = system_profile::read(kLocationApp, core::folded(id));
  if (!text) return std::nullopt;
  return parse_handle(*text);
}

}  // namespace os2::wps
