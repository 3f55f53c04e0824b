// A temporary folder tree and system directory for one test: OS2_SYSTEM
// points into it while the object lives, so the drive table is the test's
// own, and everything is removed afterwards.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "os2.h"

namespace testtree {

class TempTree {
 public:
  TempTree() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qvtree.XXXXXX").string();
    if (::mkdtemp(pattern.data())) m_root = pattern;
    std::filesystem::create_directories(m_root / "system");
    if (const char* old = ::getenv("OS2_SYSTEM")) m_old_system = old;
    ::setenv("OS2_SYSTEM", (m_root / "system").c_str(), 1);
  }
  ~TempTree() {
    if (m_old_system)
      ::setenv("OS2_SYSTEM", m_old_system->c_str(), 1);
    else
      ::unsetenv("OS2_SYSTEM");
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
  }
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  const std::filesystem::path& root() const { return m_root; }

  // Makes a file (and its folders) under the root; returns its host path.
  std::filesystem::path file(const std::string& relative) const {
    std::filesystem::path p = m_root / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << relative;
    return p;
  }
  std::filesystem::path folder(const std::string& relative) const {
    std::filesystem::create_directories(m_root / relative);
    return m_root / relative;
  }

  // The OS/2 name of a host path on the default C: drive (the host root),
  // spelled out here rather than asked of the layer.
  static std::string on_c(const std::filesystem::path& host) {
    std::string out = "C:";
    for (char c : host.string()) out += c == '/' ? '\\' : c;
    return out;
  }

  static void map_drive(const char* letter, const std::filesystem::path& dir) {
    PrfWriteProfileString(HINI_SYSTEMPROFILE, "PM_DriveTable", letter, dir.c_str());
  }

 private:
  std::filesystem::path m_root;
  std::optional<std::string> m_old_system;
};

}  // namespace testtree
