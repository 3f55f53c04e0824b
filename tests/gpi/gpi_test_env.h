// Gives each font test its own system directory, so the user's own font
// settings never leak into a test, and reloads the font table around it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "gpi/font_cache.h"
#include "gpi/font_table.h"

namespace os2::gpi::test {

class FontEnvironment : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = std::filesystem::temp_directory_path() /
            ("gpi-test-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(m_dir);
    setenv("OS2_SYSTEM", m_dir.c_str(), 1);
    unsetenv("OS2_FONT_WARPSANS");
    reload_font_table();
  }
  void TearDown() override {
    unsetenv("OS2_FONT_WARPSANS");
    reload_font_table();
    std::filesystem::remove_all(m_dir);
  }

  std::filesystem::path m_dir;
};

inline std::filesystem::path sans_font_file() {
  auto face = font_table()->find("Helv");
  return face ? face->host.file : std::filesystem::path();
}

}  // namespace os2::gpi::test
