// Round trips of QueryPathTitle and HObjectFromID through the agent inside
// a real shell host (registered with the real TOLVANE in a temporary system
// directory), a 100,000-call run of each that reports any growth in file
// descriptors, mappings or resident memory, and TitleMatch over 100,000
// titles.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "host_process.h"
#include "program_run.h"
#include "title_match.h"
#include "vintrel.h"
#include "wps/host_client.h"
#include "wps/path_bridge.h"

namespace {

namespace fs = std::filesystem;

// notes and record name the same object, once by handle and once by container record, so looking
// up record must give notes back.
struct Shell {
  fs::path root;
  wps_test::HostProcess host;
  HOBJECT notes = 0;
  ULONG record = 0;
};
// Borrowed from main's local Shell: set before the benchmarks run and cleared before the host
// stops. The benchmarks use it without a null test.
Shell* g_shell = nullptr;

// On /proc/self/fd the iterator's own descriptor is counted too. It is there in both snapshots, so
// it cancels out of the growth.
size_t count_entries(const char* dir) {
  size_t n = 0;
  for ([[maybe_unused]] auto& entry : fs::directory_iterator(dir)) ++n;
  return n;
}

size_t count_lines(const char* file) {
  std::ifstream in(file);
  size_t n = 0;
  for (std::string line; std::getline(in, line);) ++n;
  return n;
}

// substr(6) drops "VmRSS:", then stol skips the blanks and stops at the unit: "VmRSS:   5120 kB"
// gives 5120. Without such a line the answer is -1.
long rss_kib() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// A snapshot of this process alone, the client side of the calls; growth inside the shell host
// does not show in it.
struct Footprint {
  size_t fds, maps;
  long rss;
};
Footprint footprint() { return {count_entries("/proc/self/fd"), count_lines("/proc/self/maps"), rss_kib()}; }

// The environment has to be set before tolvane and the host start, so that both can inherit the
// temporary directories. False means some step failed or the agent never answered.
bool start_shell(Shell& shell) {
  // mkdtemp overwrites the XXXXXX in place, so pattern holds the real directory name afterwards.
  std::string pattern = (fs::temp_directory_path() / "agent-bench-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return false;
  shell.root = pattern;
  fs::create_directories(shell.root / "system");
  fs::create_directories(shell.root / "run");
  // A runtime directory must be accessible to its owner only; replace clears whatever group and
  // other bits the umask left.
  fs::permissions(shell.root / "run", fs::perms::owner_all, fs::perm_options::replace);
  ::setenv("OS2_SYSTEM", (shell.root / "system").c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", (shell.root / "run").c_str(), 1);
  fs::create_directories(shell.root / "Folder");
  std::ofstream(shell.root / "Folder" / "Notes") << "x";
  // Exit status 1 is what counts as success for tolvane here. The || starts the host only after
  // that, so the class is registered before the host comes up.
  if (agent_test::run_program("tolvane", {"i"}).status != 1 || !shell.host.start()) return false;
  std::string folder = os2::wps::os2_name_of(shell.root / "Folder").value_or("");
  shell.notes = os2::wps::client_query_object((folder + "\\Notes").c_str());
  // The folder is asked to open before the record is queried; a record of 0 makes the whole start
  // fail below.
  os2::wps::client_set_object_data(os2::wps::client_query_object(folder.c_str()), "OPEN=DEFAULT");
  shell.record = os2::wps::client_query_record(shell.notes);
  // The agent's queue appears once the host has built the class.
  char buffer[QPT_BUFFER_SIZE];
  // At most 1000 tries with 5 ms between them, about 5 s of sleeping plus the calls' own time.
  for (int i = 0; i < 1000 && !QueryPathTitle(shell.notes, 0, 0, buffer); ++i) ::usleep(5000);
  // The loop ends the same way on success and on running out of tries, so one more call decides.
  return shell.notes && shell.record && QueryPathTitle(shell.notes, 0, 0, buffer);
}

void BM_QueryPathTitle(benchmark::State& state) {
  char buffer[QPT_BUFFER_SIZE];
  for (auto _ : state)
    if (!QueryPathTitle(g_shell->notes, 0, 0, buffer)) state.SkipWithError("no answer");
}
BENCHMARK(BM_QueryPathTitle)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// Shadow resolving is on, but Notes is a plain file object, so its own handle is expected.
void BM_HObjectFromID(benchmark::State& state) {
  for (auto _ : state)
    if (HObjectFromID(g_shell->record, 1) != g_shell->notes) state.SkipWithError("wrong handle");
}
BENCHMARK(BM_HObjectFromID)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// The two calls in turn, as the footprint run below makes them.
void BM_QueryPathTitleThenHObjectFromID(benchmark::State& state) {
  char buffer[QPT_BUFFER_SIZE];
  for (auto _ : state) {
    QueryPathTitle(g_shell->notes, 0, 0, buffer);
    HObjectFromID(g_shell->record, 0);
  }
}
BENCHMARK(BM_QueryPathTitleThenHObjectFromID)->Unit(benchmark::kMicrosecond);

// 100,000 calls of each in a row; the counters are the growth. The first
// calls make what every later call reuses (a reply queue is set aside for
// reuse from its second creation on; the kept connections), so the count
// starts after them.
void BM_HundredThousandCallsFootprint(benchmark::State& state) {
  char buffer[QPT_BUFFER_SIZE];
  for (int i = 0; i < 2; ++i) {
    QueryPathTitle(g_shell->notes, 0, 0, buffer);
    HObjectFromID(g_shell->record, 0);
  }
  for (auto _ : state) {
    Footprint before = footprint();
    for (int i = 0; i < 100000; ++i) {
      QueryPathTitle(g_shell->notes, 0, 0, buffer);
      HObjectFromID(g_shell->record, 0);
    }
    Footprint after = footprint();
    // The unsigned counts become double before subtracting: going from 14 descriptors to 12 gives
    // -2, where size_t would wrap to a huge value.
    state.counters["fd_growth"] = static_cast<double>(after.fds) - static_cast<double>(before.fds);
    state.counters["maps_growth"] = static_cast<double>(after.maps) - static_cast<double>(before.maps);
    state.counters["rss_growth_KiB"] = static_cast<double>(after.rss - before.rss);
  }
}
// One iteration only: the counters are assigned, not summed, so a further iteration would
// overwrite the first one's growth.
BENCHMARK(BM_HundredThousandCallsFootprint)->Iterations(1)->Unit(benchmark::kMillisecond);

// The fixed seed repeats the same titles from run to run, such as "Notes" + "42" + ".txt", so
// timings stay comparable.
std::vector<std::string> make_titles() {
  std::mt19937 random(7);
  const char* words[] = {"Notes", "letter", "Report 2", "image", "ARCHIVE", "x", "Budget.2026", "a.b.c"};
  const char* endings[] = {"", ".txt", ".TXT", ".png", " copy", ".tar.gz"};
  std::vector<std::string> titles;
  for (int i = 0; i < 100000; ++i)
    titles.push_back(std::string(words[random() % 8]) + std::to_string(random() % 1000) + endings[random() % 6]);
  return titles;
}

void BM_TitleMatch100k(benchmark::State& state) {
  // Static, so the titles are built once, outside the timed loop, and shared by all five patterns.
  static const std::vector<std::string> titles = make_titles();
  const char* patterns[] = {"*.txt", "NOTES*", "*.*", "?e*t*.t?t", "*o*e*s*"};
  const char* pattern = patterns[state.range(0)];
  for (auto _ : state) {
    size_t matches = 0;
    // TitleMatch answers 0 for a match, hence the comparison. "NOTES*" counts "Notes42.txt"
    // because case is folded, and "*.*" also counts the dotless "x5".
    for (const auto& title : titles) matches += TitleMatch(pattern, title.c_str()) == 0;
    benchmark::DoNotOptimize(matches);
  }
  // The 100000 must stay equal to the number of titles make_titles builds, or the reported rate is
  // wrong.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 100000);
  state.SetLabel(pattern);
}
// Both ends are included: 0 to 4 index the five patterns, so a new pattern needs a higher upper
// end.
BENCHMARK(BM_TitleMatch100k)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Shell shell;
  if (!start_shell(shell)) {
    std::fprintf(stderr, "agent_bench: the shell host with the agent did not start\n");
    return 1;
  }
  g_shell = &shell;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_shell = nullptr;
  // The host is stopped before its directories are removed. The error_code overload keeps a failed
  // removal from throwing, so the exit status stays 0.
  shell.host.stop();
  std::error_code ignored;
  fs::remove_all(shell.root, ignored);
  return 0;
}
