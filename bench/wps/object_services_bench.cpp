// The object services' round trip: WinQueryObject and WinSetObjectData from
// this process to a shell host started for the run (with its own system and
// runtime directories), request page, reply queue and all.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "os2.h"
#include "wps/host_client.h"

namespace {

namespace fs = std::filesystem;

// A shell host for the whole run.
class BenchHost {
 public:
  BenchHost() {
    std::string root = (fs::temp_directory_path() / "wps-bench-XXXXXX").string();
    if (!::mkdtemp(root.data())) return;
    m_root = root;
    fs::create_directories(m_root / "system");
    fs::create_directories(m_root / "run");
    fs::permissions(m_root / "run", fs::perms::owner_all, fs::perm_options::replace);
    ::setenv("OS2_SYSTEM", (m_root / "system").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (m_root / "run").c_str(), 1);
    std::string program = (fs::read_symlink("/proc/self/exe").parent_path() / "wpshost").string();
    m_pid = ::fork();
    if (m_pid == 0) {
      ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    for (int i = 0; i < 1000 && WinQueryObject("<WP_DESKTOP>") == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ~BenchHost() {
    os2::wps::client_stop_host();
    if (m_pid > 0) ::waitpid(m_pid, nullptr, 0);
    std::error_code ignored;
    fs::remove_all(m_root, ignored);
  }
  fs::path root() const { return m_root; }

 private:
  fs::path m_root;
  pid_t m_pid = -1;
};

BenchHost& host() {
  static BenchHost instance;
  return instance;
}

void BM_WinQueryObjectById(benchmark::State& state) {
  host();
  for (auto _ : state) benchmark::DoNotOptimize(WinQueryObject("<WP_DESKTOP>"));
}
BENCHMARK(BM_WinQueryObjectById)->UseRealTime();

void BM_WinQueryObjectByPath(benchmark::State& state) {
  std::string name = "C:" + (host().root() / "system").string();
  for (char& c : name)
    if (c == '/') c = '\\';
  for (auto _ : state) benchmark::DoNotOptimize(WinQueryObject(name.c_str()));
}
BENCHMARK(BM_WinQueryObjectByPath)->UseRealTime();

void BM_WinSetObjectDataNoOp(benchmark::State& state) {
  host();
  HOBJECT desktop = WinQueryObject("<WP_DESKTOP>");
  for (auto _ : state) benchmark::DoNotOptimize(WinSetObjectData(desktop, "UNUSEDKEY=1"));
}
BENCHMARK(BM_WinSetObjectDataNoOp)->UseRealTime();

// A handle for an object that has none yet, once the table holds
// state.range(0) handles: what the first corner or drop on a file costs.
void BM_NewObjectHandle(benchmark::State& state) {
  fs::path folder = host().root() / ("handles-" + std::to_string(state.range(0)));
  fs::create_directories(folder);
  auto os2_name = [&](int i) {
    std::string name = "C:" + (folder / ("f" + std::to_string(i))).string();
    for (char& c : name)
      if (c == '/') c = '\\';
    return name;
  };
  int made = 0;
  auto make_and_query = [&] {
    std::ofstream(folder / ("f" + std::to_string(made))) << "x";
    return WinQueryObject(os2_name(made++).c_str());
  };
  while (made < state.range(0)) make_and_query();
  for (auto _ : state) {
    state.PauseTiming();
    std::ofstream(folder / ("f" + std::to_string(made))) << "x";
    std::string name = os2_name(made++);
    state.ResumeTiming();
    if (WinQueryObject(name.c_str()) == 0) state.SkipWithError("no handle");
  }
}
BENCHMARK(BM_NewObjectHandle)->Arg(4000)->Iterations(200)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
