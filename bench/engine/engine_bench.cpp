// Figures for the corner engine: the whole-profile load and save, one corner
// firing over many programs, and one pointer event through the hook to the
// handled UM_CORNER_EVENT. Goals: under 5 ms, 0.5 ms and 20 us.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <stdio.h>
#include <string.h>

#include <filesystem>
#include <string>
#include <vector>

#include "actions.h"
#include "corner_config.h"
#include "desktop/memory_desktop.h"
#include "engine_state.h"
#include "multi_string.h"
#include "pm/test_support.h"
#include "profile_io.h"
#include "profile_path.h"
#include "startup.h"
#include "switch_list.h"

namespace {

// A scratch system directory and program directory for the run.
struct Scratch {
  // mkdtemp writes the unique suffix into the pattern in place, hence the writable data(). The
  // directory is then given a drive and backslashes, so /tmp/qvbench.ab12cd becomes
  // C:\tmp\qvbench.ab12cd. BuildProfilePath follows once ProgramDirectory is set.
  Scratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qvbench.XXXXXX").string();
    root = mkdtemp(pattern.data());
    std::filesystem::create_directories(root / "system");
    setenv("OS2_SYSTEM", (root / "system").c_str(), 1);
    std::string dir = "C:" + root.string();
    for (char& c : dir)
      if (c == '/') c = '\\';
    ProgramDirectory = strdup(dir.c_str());
    BuildProfilePath();
  }
  ~Scratch() { std::filesystem::remove_all(root); }
  std::filesystem::path root;
};

// The collected pointers borrow from strings, which in FillConfiguration is a temporary that ends
// with the call.
void SetList(PCONFIGBLOCK block, const std::vector<std::string>& strings) {
  std::vector<PCSZ> list;
  for (const auto& s : strings) list.push_back(s.c_str());
  MultiStringStore(block, list.data(), (ULONG)list.size());
}

// Gives every position and trigger state two titles, two substrings and two object handles, so no
// list is empty. Position 2 in state 1 gets "Editor 1" and "Mail", with handles 0x30001 and
// 0x40002.
void FillConfiguration() {
  for (ULONG pos = 0; pos < POSITION_COUNT; pos++)
    for (ULONG state = 0; state < TRIGGER_STATE_COUNT; state++) {
      POSITIONTABLES& p = CornerConfig.positions[pos];
      SetList(&p.titles[state], {"Editor " + std::to_string(state), "Mail"});
      SetList(&p.substrings[state], {"term", "clock"});
      p.options[state] = 0x05;
      HOBJECT handles[2] = {0x30000 + state, 0x40000 + pos};
      StoreBlock(&p.objects[state], handles, sizeof(handles));
    }
}

void BM_SaveProfile(benchmark::State& state) {
  Scratch scratch;
  // CornerMargin is a pointer, so this local has to stay alive for as long as the loop saves
  // through it.
  SHORT margin = 5;
  CornerConfig.CornerMargin = &margin;
  FillConfiguration();
  for (auto _ : state) benchmark::DoNotOptimize(SaveProfile(0));
  ClearConfig();
}
BENCHMARK(BM_SaveProfile)->Unit(benchmark::kMillisecond);

void BM_LoadProfile(benchmark::State& state) {
  Scratch scratch;
  SHORT margin = 5;
  CornerConfig.CornerMargin = &margin;
  FillConfiguration();
  // One save outside the timing gives the loop a filled profile to load.
  SaveProfile(0);
  for (auto _ : state) benchmark::DoNotOptimize(LoadProfile(0));
  ClearConfig();
}
BENCHMARK(BM_LoadProfile)->Unit(benchmark::kMillisecond);

// QUENVALE started on the memory desktop with other programs.
struct Running {
  // The programs are added before QuenvaleStart, so they are already there when it starts. The
  // last pump handles the startup messages here, which keeps them out of the first timed pass.
  explicit Running(int programs) {
    md = os2::desktop::memory_desktop();
    md->reset();
    md->use_manual_clock(0);
    md->move_pointer(512, 384);
    for (int i = 0; i < programs; i++) md->add_program("Program " + std::to_string(i) + " - document.txt", {10, 10, 300, 200});
    QuenvaleStart();
    os2::pm::test::pump_until_idle(Hab);
  }
  // Stops the program while the manual clock still holds, then hands the desktop back with its
  // real clock for the next user.
  ~Running() {
    QuenvaleStop();
    md->use_real_clock();
  }
  os2::desktop::MemoryDesktop* md;
};

void BM_CornerFiring(benchmark::State& state) {
  // Declared before running and so destroyed after it: QuenvaleStop still finds the scratch
  // directory in place.
  Scratch scratch;
  Running running(1000);
  std::vector<std::string> titles, substrings;
  for (int i = 0; i < 64; i++) {
    titles.push_back("Window that is not there " + std::to_string(i));
    substrings.push_back("absent " + std::to_string(i));
  }
  // This equals the name Running gives program 500, which exists because 1000 are added. The other
  // 63 titles and all 64 substrings fit none of the added programs, so they cost a search without
  // a hit.
  titles[10] = "Program 500 - document.txt";  // one window switched to
  CONFIGBLOCK t = {}, s = {}, objects = {};
  SetList(&t, titles);
  SetList(&s, substrings);
  HOBJECT handle = 0x30001;
  StoreBlock(&objects, &handle, sizeof(handle));
  for (auto _ : state) {
    SwitchToWindows(&t, &s, WO_TO_POINTER);
    OpenObjects(&objects);
  }
  FreeBlock(&t);
  FreeBlock(&s);
  FreeBlock(&objects);
}
BENCHMARK(BM_CornerFiring)->Unit(benchmark::kMicrosecond);

// Arg: the number of other programs on the desktop; finding the window
// under the pointer should not grow with it.
void BM_PointerEventToCornerEvent(benchmark::State& state) {
  Scratch scratch;
  Running running((int)state.range(0));
  bool inCorner = false;
  for (auto _ : state) {
    // The first pass moves to (0, 767), the next back to (512, 384), and so on. Every pass
    // therefore changes the position, and the figure averages arrivals and departures.
    inCorner = !inCorner;
    running.md->move_pointer(inCorner ? 0 : 512, inCorner ? 767 : 384);
    os2::pm::test::pump_until_idle(Hab);
  }
}
BENCHMARK(BM_PointerEventToCornerEvent)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The matching walk alone, without the layer's calls: 1000 titles against
// 64 titles and 64 substrings.
void BM_MatchingWalk(benchmark::State& state) {
  LONG count = 1000;
  // The buffer and its recorded size are changed together so that they describe the same block:
  // one count followed by 1000 entries. Filling it by hand keeps desktop calls out of the
  // measurement.
  SwitchListBuffer = (PSWBLOCK)realloc(SwitchListBuffer, sizeof(ULONG) + count * sizeof(SWENTRY));
  SwitchListBufferSize = sizeof(ULONG) + count * sizeof(SWENTRY);
  SwitchListBuffer->cswentry = count;
  for (LONG i = 0; i < count; i++)
    snprintf(SwitchListBuffer->aswentry[i].swctl.szSwtitle, MAXNAMEL + 4, "Program %d - document.txt", (int)i);
  std::vector<std::string> titles, substrings;
  for (int i = 0; i < 64; i++) {
    titles.push_back("Window that is not there " + std::to_string(i));
    substrings.push_back("absent " + std::to_string(i));
  }
  CONFIGBLOCK t = {}, s = {};
  SetList(&t, titles);
  SetList(&s, substrings);
  int matches = 0;
  // No title equals a wanted title or contains a wanted substring, so no early hit can shorten the
  // walk: up to 1000 x 128 = 128,000 comparisons a pass. The callback only counts, through the
  // pointer passed as its context.
  for (auto _ : state)
    ForEachMatch(
        count, &t, &s, [](PSWENTRY, PVOID c) -> BOOL { return ++*(int*)c, TRUE; }, &matches);
  benchmark::DoNotOptimize(matches);
  FreeBlock(&t);
  FreeBlock(&s);
}
BENCHMARK(BM_MatchingWalk)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
