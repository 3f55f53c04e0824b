// The in-memory profile model; see profile_data.h.
#include "prf/profile_data.h"

namespace os2 {

namespace {

// Keeps a profile in nested ordered maps, so name lists come out sorted, and edits it through set
// or by erasing a whole application. The finders return pointers into those maps, which dangle
// once the entry is erased.
template <typename Map>
Bytes name_list(const Map& map) {
  Bytes out;
  for (const auto& [name, unused] : map) {
    out.insert(out.end(), name.begin(), name.end());
    out.push_back(0);
  }
  // With no names this zero is the whole list; "A" and "BC" give A 0 B C 0 0.
  out.push_back(0);
  return out;
}

}  // namespace

const KeyMap* ProfileData::find_app(const std::string& app) const {
  auto it = m_apps.find(app);
  return it == m_apps.end() ? nullptr : &it->second;
}

const Bytes* ProfileData::find(const std::string& app, const std::string& key) const {
  const KeyMap* keys = find_app(app);
  if (!keys) return nullptr;
  auto it = keys->find(key);
  return it == keys->end() ? nullptr : &it->second;
}

void ProfileData::set(const std::string& app, const std::string& key, Bytes value) {
  if (!value.empty()) {
    m_apps[app][key] = std::move(value);
    return;
  }
  // Looks up with find, since [] would create an empty application while deleting a key.
  auto found = m_apps.find(app);
  if (found == m_apps.end()) return;
  found->second.erase(key);
  if (found->second.empty()) m_apps.erase(found);
}

void ProfileData::apply(const ProfileChange& change) {
  if (!change.key)
    m_apps.erase(change.app);
  else
    set(change.app, *change.key, change.value.value_or(Bytes{}));
}

Bytes ProfileData::app_names() const { return name_list(m_apps); }

std::optional<Bytes> ProfileData::key_names(const std::string& app) const {
  const KeyMap* keys = find_app(app);
  if (!keys) return std::nullopt;
  return name_list(*keys);
}

}  // namespace os2
