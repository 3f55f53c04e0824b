// A private system directory and runtime directory for each test, so the
// system profile, the desktop folder and every queue endpoint of one case
// are its own; and the check, after each case, that nothing was left
// behind in the runtime directory.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace wps_test {

class WpsEnvironmentTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A host directory under the case's own root, made on demand.
  std::filesystem::path make_dir(const std::string& relative);
  std::filesystem::path make_file(const std::string& relative, const std::string& content = "x");

  // Entries of the runtime directory that stand for queues or shared
  // blocks still alive.
  std::vector<std::string> runtime_leftovers() const;

  std::filesystem::path m_root;     // the case's temporary root
  std::filesystem::path m_system;   // OS2_SYSTEM
  std::filesystem::path m_runtime;  // XDG_RUNTIME_DIR
};

}  // namespace wps_test
