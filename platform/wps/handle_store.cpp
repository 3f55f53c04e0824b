// Persistent handles in the system profile; see handle_store.h.
#include "wps/handle_store.h"

#include <cstdio>
#include <cstdlib>

#include "wps/system_profile.h"
#include "core/text_fold.h"

namespace os2::wps {

namespace fs = std::filesystem;

namespace {

constexpr const char* kHandlesApp = "PM_Workplace:Handles";
constexpr const char* kLocationApp = "PM_Workplace:Location";

std::optional<HOBJECT> parse_handle(const std::string& text) {
  if (text.empty() || text.size() > 8) return std::nullopt;
  char* end = nullptr;
  unsigned long value = std::strtoul(text.c_str(), &end, 16);
  if (*end != '\0' || value == 0) return std::nullopt;
  return static_cast<HOBJECT>(value);
}

}  // namespace

std::string handle_key(HOBJECT handle) {
  char text[9];
  std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(handle));
  return text;
}

void HandleStore::load() {
  std::lock_guard lock(m_mutex);
  m_by_path.clear();
  m_by_handle.clear();
  m_next = kFirstHandle;
  for (const auto& key : system_profile::keys(kHandlesApp)) {
    auto handle = parse_handle(key);
    auto path = system_profile::read(kHandlesApp, key);
    if (!handle || !path || path->empty()) continue;  // a damaged entry is skipped, never reused
    m_by_path[fs::path(*path)] = *handle;
    m_by_handle[*handle] = *path;
    if (*handle >= m_next) m_next = *handle + 1;
  }
}

HOBJECT HandleStore::handle_for(const fs::path& host_path) {
  fs::path key = host_path.lexically_normal();
  std::lock_guard lock(m_mutex);
  if (auto it = m_by_path.find(key); it != m_by_path.end()) return it->second;
  HOBJECT handle = m_next;
  if (!system_profile::write(kHandlesApp, handle_key(handle), key.string())) return 0;
  ++m_next;
  m_by_path[key] = handle;
  m_by_handle[handle] = key;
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
