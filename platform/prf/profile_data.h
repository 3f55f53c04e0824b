// The contents of a profile in memory: applications holding keys holding
// byte values, and the changes a handle makes to them. The file code
// stores and loads this; the handle code replays its changes onto the file
// as another process left it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace os2 {

using Bytes = std::vector<uint8_t>;
using KeyMap = std::map<std::string, Bytes>;
using AppMap = std::map<std::string, KeyMap>;

// One change to a profile. No key deletes the whole application; a key
// without a value deletes that key.
struct ProfileChange {
  std::string app;
  std::optional<std::string> key;
  std::optional<Bytes> value;
};

class ProfileData {
 public:
  const AppMap& apps() const { return m_apps; }
  const Bytes* find(const std::string& app, const std::string& key) const;
  const KeyMap* find_app(const std::string& app) const;

  // An application whose last key goes is removed with it, as PM does: an
  // empty application cannot be told from a missing one.
  void apply(const ProfileChange& change);
  // An empty value removes the key, so the model never holds one.
  void set(const std::string& app, const std::string& key, Bytes value);

  // PM's name lists: each name with its zero, and one more zero at the end.
  Bytes app_names() const;
  std::optional<Bytes> key_names(const std::string& app) const;

  bool operator==(const ProfileData&) const = default;

 private:
  AppMap m_apps;
};

}  // namespace os2
