// Profiles shared between processes: writers that open, change and close
// one file at the same time all keep their keys, a writer killed at any
// moment loses nobody else's keys and tears no value, and what killed
// writers leave behind is tidied away.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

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

// The names in a folder, sorted.
std::vector<std::string> names_in(const std::filesystem::path& folder) {
  std::vector<std::string> out;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) out.push_back(entry.path().filename());
  std::sort(out.begin(), out.end());
  return out;
}

// The id of a process that has ended and been reaped.
pid_t dead_pid() {
  pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  os2_test::wait_for(pid);
  return pid;
}

TEST_F(ProfileProcesses, WriteBackRemovesTemporaryFilesOfDeadWritersOnly) {
  const auto file = work_dir() / "TIDY.INI";
  const std::string dead = std::to_string(dead_pid()), alive = std::to_string(::getpid());
  const std::string kept[] = {
      "TIDY.INI." + alive + ".999999.tmp",     // a living writer's
      "TIDY.INI." + dead + ".1.tmp",           // held: its writer's ids are not ours to see
      "OTHER.INI." + dead + ".0.tmp",          // another profile's
      "TIDY.INI." + dead + ".x.tmp",           // not a name a writer makes
      "TIDY.INI." + dead + ".0.tmp.bak",
  };
  const std::string removed = "TIDY.INI." + dead + ".0.tmp";
  for (const auto& name : kept) os2_test::write_file(work_dir() / name, "x");
  os2_test::write_file(work_dir() / removed, "x");
  int held = ::open((work_dir() / kept[1]).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);

  HINI hini = PrfOpenProfile(0, file.c_str());
  ASSERT_TRUE(PrfWriteProfileString(hini, "App", "key", "value"));
  ASSERT_TRUE(PrfCloseProfile(hini));
  ::close(held);

  std::vector<std::string> expected(std::begin(kept), std::end(kept));
  expected.push_back("TIDY.INI");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names_in(work_dir()), expected);
}

// A pipe a child reports numbers on; the parent keeps the last one.
class Progress {
 public:
  Progress() { EXPECT_EQ(::pipe2(m_fds, O_CLOEXEC | O_NONBLOCK), 0); }
  ~Progress() {
    ::close(m_fds[0]);
    ::close(m_fds[1]);
  }
  void report(int n) { (void)!::write(m_fds[1], &n, sizeof n); }
  // The last number reported so far, or `last` when none came since.
  int latest(int last) {
    int n;
    while (::read(m_fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n)) last = n;
    return last;
  }

 private:
  int m_fds[2];
};

// The value round `round` of the killed writer gives each of its keys: its
// size changes from round to round, so a torn or mixed value shows.
std::string round_value(int round) {
  return "r" + std::to_string(round) + ":" + std::string(size_t(round * 37 % 301), char('a' + round % 26));
}

constexpr int kVictimKeys = 4;

// Writes rounds from `first` on, each one open-write-close of every key,
// reporting each round that was stored, until it is killed.
[[noreturn]] void victim(const std::string& file, int first, Progress& progress) {
  for (int round = first;; ++round) {
    HINI hini = PrfOpenProfile(0, file.c_str());
    if (!hini) ::_exit(1);
    std::string value = round_value(round);
    for (int k = 0; k < kVictimKeys; ++k)
      if (!PrfWriteProfileString(hini, "Victim", ("v" + std::to_string(k)).c_str(), value.c_str())) ::_exit(1);
    if (!PrfCloseProfile(hini)) ::_exit(1);
    progress.report(round);
  }
}

// Writes keys o0, o1, ... one store each, reporting each stored one.
[[noreturn]] void other_writer(const std::string& file, Progress& progress) {
  for (int n = 0;; ++n) {
    HINI hini = PrfOpenProfile(0, file.c_str());
    std::string key = "o" + std::to_string(n);
    if (!hini || !PrfWriteProfileString(hini, "Other", key.c_str(), key.c_str()) || !PrfCloseProfile(hini))
      ::_exit(1);
    progress.report(n);
    if (n == 500) ::pause();  // enough: the file stays small
  }
}

std::string string_value(HINI hini, const char* app, const std::string& key) {
  char buffer[512] = {};
  return PrfQueryProfileString(hini, app, key.c_str(), "", buffer, sizeof buffer) ? buffer : "";
}

// The round of the victim's keys as the file holds them now, -1 before the
// first one; fails the test when they disagree or a value is not whole.
int check_victim_keys(HINI hini, int confirmed) {
  std::string first = string_value(hini, "Victim", "v0");
  if (first.empty()) {
    EXPECT_LT(confirmed, 0) << "the victim's stored keys are gone";
    return -1;
  }
  int round = std::atoi(first.c_str() + 1);
  EXPECT_GE(round, confirmed);
  for (int k = 0; k < kVictimKeys; ++k)
    EXPECT_EQ(string_value(hini, "Victim", "v" + std::to_string(k)), round_value(round)) << "key v" << k;
  return round;
}

int setting(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text && std::atoi(text) > 0 ? std::atoi(text) : fallback;
}

// A writer killed at random moments of its work while another process
// writes other keys: after each kill the file loads, every key the other
// writer stored is there, and the killed writer's keys hold one whole
// round's values, the last it finished or the one it was in.
TEST_F(ProfileProcesses, KilledWriterLosesNoOtherKeysAndTearsNoValue) {
  const std::string file = (work_dir() / "CRASH.INI").string();
  Progress other_progress, victim_progress;
  pid_t other = ::fork();
  if (other == 0) other_writer(file, other_progress);

  // A few hundred kills, or as many as fit in the time given; a longer
  // campaign sets QV_PRF_KILLS and QV_PRF_KILL_SECONDS.
  const int max_kills = setting("QV_PRF_KILLS", 300);
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(setting("QV_PRF_KILL_SECONDS", 15));
  const auto start = std::chrono::steady_clock::now();
  std::mt19937 random(12345);
  int kills = 0, other_done = -1, round = -1, confirmed = -1;
  for (; kills < max_kills && std::chrono::steady_clock::now() < give_up && !HasFailure(); ++kills) {
    // Kill within about three stores, as long as the other writer's take
    // here, so moments before, in and after the killed writer's stores come.
    auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    int store_us = std::max(2000, int(elapsed.count() / (other_done + 2)));
    pid_t pid = ::fork();
    if (pid == 0) victim(file, round + 1, victim_progress);
    ::usleep(std::uniform_int_distribution<int>(0, 3 * store_us)(random));
    ::kill(pid, SIGKILL);
    os2_test::wait_for(pid);
    confirmed = victim_progress.latest(confirmed);
    other_done = other_progress.latest(other_done);

    HINI hini = PrfOpenProfile(0, file.c_str());
    ASSERT_NE(hini, NULLHANDLE) << "after kill " << kills;
    for (int n = 0; n <= other_done; ++n) {
      std::string key = "o" + std::to_string(n);
      ASSERT_EQ(string_value(hini, "Other", key), key) << "after kill " << kills;
    }
    round = std::max(round, check_victim_keys(hini, confirmed));
    PrfCloseProfile(hini);
  }
  ::kill(other, SIGKILL);
  int status = os2_test::wait_for(other);
  EXPECT_TRUE(WIFSIGNALED(status)) << "the other writer failed";
  RecordProperty("kills", kills);
  RecordProperty("victim_rounds", round + 1);
  RecordProperty("other_keys", other_done + 1);
  std::printf("%d kills, %d rounds of the killed writers, %d keys of the other\n", kills, round + 1, other_done + 1);

  // The next write-back tidies away what the killed writers left.
  HINI hini = PrfOpenProfile(0, file.c_str());
  ASSERT_TRUE(PrfWriteProfileString(hini, "App", "key", "value"));
  ASSERT_TRUE(PrfCloseProfile(hini));
  EXPECT_EQ(names_in(work_dir()), std::vector<std::string>{"CRASH.INI"});
}

}  // namespace
