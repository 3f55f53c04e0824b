// Profiles shared between processes: writers that open, change and close
// one file at the same time all keep their keys.
#include <gtest/gtest.h>

#include "os2.h"
#include "temp_system_dir.h"

namespace {

class ProfileProcesses : public os2_test::TempSystemDir {};

TEST_F(ProfileProcesses, ParallelWritersOfDifferentKeysAreAllKept) {
  const std::string file = (work_dir() / "SHARED.INI").string();
  constexpr int kWriters = 3, kRounds = 8, kKeys = 10;
  std::vector<pid_t> pids;
  for (int w = 0; w < kWriters; ++w) {
    pid_t pid = os2_test::spawn({PRF_WRITER, file, "Shared", "w" + std::to_string(w) + ".", std::to_string(kRounds),
                                 std::to_string(kKeys)});
    ASSERT_GT(pid, 0);
    pids.push_back(pid);
  }
  for (pid_t pid : pids) {
    int status = os2_test::wait_for(pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  HINI hini = PrfOpenProfile(0, file.c_str());
  ASSERT_NE(hini, NULLHANDLE);
  int found = 0;
  for (int w = 0; w < kWriters; ++w)
    for (int r = 0; r < kRounds; ++r)
      for (int n = 0; n < kKeys; ++n) {
        std::string key = "w" + std::to_string(w) + "." + std::to_string(r) + "." + std::to_string(n);
        char value[64] = {};
        if (PrfQueryProfileString(hini, "Shared", key.c_str(), nullptr, value, sizeof value) && key == value) ++found;
      }
  EXPECT_EQ(found, kWriters * kRounds * kKeys);
  PrfCloseProfile(hini);
}

}  // namespace
