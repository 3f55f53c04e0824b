// String values in the system profile through the Prf API; see
// system_profile.h.
#include "wps/system_profile.h"

#include "os2/prf.h"

namespace os2::wps::system_profile {

namespace {

// The value of `key`, or with a null key the NUL-separated list of keys.
std::optional<std::string> query(const char* app, const char* key) {
  ULONG size = 0;
  if (!PrfQueryProfileSize(HINI_SYSTEMPROFILE, app, key, &size)) return std::nullopt;
  std::string data(size, '\0');
  if (size > 0 && !PrfQueryProfileData(HINI_SYSTEMPROFILE, app, key, data.data(), &size)) return std::nullopt;
  data.resize(size);
  return data;
}

}  // namespace

std::optional<std::string> read(const char* app, const std::string& key) {
  auto data = query(app, key.c_str());
  if (!data) return std::nullopt;
  // Strings are stored with their NUL; a value written by another tool may lack it.
  if (!data->empty() && data->back() == '\0') data->pop_back();
  return data;
}

bool write(const char* app, const std::string& key, const std::string& value) {
  return PrfWriteProfileData(HINI_SYSTEMPROFILE, app, key.c_str(), const_cast<char*>(value.c_str()),
                             static_cast<ULONG>(value.size() + 1)) != FALSE;
}

bool erase(const char* app, const std::string& key) {
  return PrfWriteProfileData(HINI_SYSTEMPROFILE, app, key.c_str(), nullptr, 0) != FALSE;
}

std::vector<std::string> keys(const char* app) {
  std::vector<std::string> out;
  auto list = query(app, nullptr);
  if (!list) return out;
  size_t pos = 0;
  while (pos < list->size()) {
    size_t end = list->find('\0', pos);
    if (end == std::string::npos) end = list->size();
    if (end > pos) out.emplace_back(list->substr(pos, end - pos));
    pos = end + 1;
  }
  return out;
}

}  // namespace os2::wps::system_profile
