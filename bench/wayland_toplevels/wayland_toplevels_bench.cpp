// Other programs' windows on a private headless sway with 200 real client
// windows (wayland_titled_window, floating):
//   BM_WinQuerySwitchList200     PM's switch list of them all, copied
//                                from what the backend keeps (no request
//                                to the compositor or sway per query).
//   BM_ForeignProgramsKept       the backend's share: its kept list copied.
//   BM_SwayTreeAskedEachTime     what a query would cost asking sway's
//                                tree and reading it each time.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "desktop/wayland/json_reader.h"
#include "desktop/wayland/sway_ipc.h"
#include "desktop/wayland/wayland_desktop.h"
#include "os2/win.h"
#include "pm/test_support.h"
#include "sway_server.h"
#include "titled_client.h"

namespace {

using namespace std::chrono_literals;
constexpr size_t kWindows = 200;

// Brings up sway, the client windows and the PM side in that order, and is ready only when the
// backend lists each client with its pid. A failure ends the program, so a benchmark never
// measures a partly filled list.
struct Session {
  Session() {
    std::string error;
    if (!sway.start(&error, wayland_test::SwayServer::kFloatAll)) {
      std::fprintf(stderr, "no sway: %s\n", error.c_str());
      std::exit(1);
    }
    // Both socket names are known only once sway has started, and they are set before desktop() is
    // first called below.
    setenv("WAYLAND_DISPLAY", sway.wayland_display().c_str(), 1);
    setenv("SWAYSOCK", sway.ipc_socket().c_str(), 1);
    setenv("OS2_DESKTOP", "wayland", 1);
    for (size_t i = 0; i < kWindows; ++i)
      clients.push_back(std::make_unique<wayland_test::TitledClient>(TITLED_WINDOW, "Program " + std::to_string(i),
                                                                     "bench.client", "64x48"));
    hab = WinInitialize(0);
    WinCreateMsgQueue(hab, 0);
    desk = dynamic_cast<os2::desktop::wayland::WaylandDesktop*>(&os2::desktop::desktop());
    if (!desk || !all_listed()) {
      std::fprintf(stderr, "the %zu windows were not listed with their pids\n", kWindows);
      std::exit(1);
    }
  }
  // Looks every 20 ms for up to 60 s. A window listed before its pid is known does not count: 200
  // entries of which 199 have a pid give 199, and the wait goes on. The match is exact, so a
  // further foreign window with a pid would also keep this from succeeding.
  bool all_listed() {
    for (auto end = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < end;
         std::this_thread::sleep_for(20ms)) {
      auto programs = desk->foreign_programs();
      size_t with_pid = 0;
      for (const auto& p : programs) with_pid += p.pid != 0;
      if (with_pid == kWindows) return true;
    }
    return false;
  }

  wayland_test::SwayServer sway;
  std::vector<std::unique_ptr<wayland_test::TitledClient>> clients;
  HAB hab = 0;
  os2::desktop::wayland::WaylandDesktop* desk = nullptr;
};

// Never destroyed: the layer's threads outlive main.
Session& session() {
  static Session* s = new Session;
  return *s;
}

void BM_WinQuerySwitchList200(benchmark::State& state) {
  Session& s = session();
  os2::pm::test::pump_until_idle(s.hab);
  // With no buffer the call only returns the number of entries, which sizes the block.
  ULONG count = WinQuerySwitchList(s.hab, nullptr, 0);
  // A switch block is a ULONG count followed by the entries. It is allocated once, outside the
  // loop, so the timing covers the query and not the allocation.
  std::vector<BYTE> block(sizeof(ULONG) + count * sizeof(SWENTRY));
  for (auto _ : state) {
    ULONG got = WinQuerySwitchList(s.hab, reinterpret_cast<PSWBLOCK>(block.data()), static_cast<ULONG>(block.size()));
    benchmark::DoNotOptimize(got);
  }
  state.counters["entries"] = static_cast<double>(count);
}
BENCHMARK(BM_WinQuerySwitchList200)->Unit(benchmark::kMicrosecond);

void BM_ForeignProgramsKept(benchmark::State& state) {
  Session& s = session();
  // The list is made and dropped within the loop, so releasing it is timed as well.
  for (auto _ : state) benchmark::DoNotOptimize(s.desk->foreign_programs());
  state.counters["windows"] = static_cast<double>(s.desk->foreign_programs().size());
}
BENCHMARK(BM_ForeignProgramsKept)->Unit(benchmark::kMicrosecond);

// One get_tree over sway's socket, answered and read.
void BM_SwayTreeAskedEachTime(benchmark::State& state) {
  namespace wire = os2::desktop::wayland::sway_wire;
  Session& s = session();
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // Copying at most one byte less than the array leaves the last zero of the cleared address as
  // terminator. On Linux sun_path has 108 bytes, so a path of up to 107 characters fits.
  std::strncpy(addr.sun_path, s.sway.ipc_socket().c_str(), sizeof addr.sun_path - 1);
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // One connection serves every round, so connecting is not part of the figure.
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    state.SkipWithError("sway's IPC does not answer");
    return;
  }
  const std::string ask = wire::frame(wire::kGetTree, "");
  size_t views = 0;
  for (auto _ : state) {
    if (write(fd, ask.data(), ask.size()) != static_cast<ssize_t>(ask.size())) break;
    std::string buffer;
    bool broken = false;
    std::optional<std::pair<uint32_t, std::string>> answer;
    char chunk[65536];
    // The socket is a byte stream, so a reply may come in pieces: one of 200,000 bytes takes at
    // least four reads of 65,536. The loop goes on until take() yields a message or reports the
    // stream as broken.
    while (!(answer = wire::take(buffer, &broken)) && !broken) {
      ssize_t n = read(fd, chunk, sizeof chunk);
      if (n <= 0) break;
      buffer.append(chunk, static_cast<size_t>(n));
    }
    if (!answer) break;
    auto tree = os2::desktop::wayland::parse_json(answer->second);
    // Overwritten each round, so the counter shows the last tree's windows, or 0 if that reply
    // could not be parsed.
    views = tree ? os2::desktop::wayland::sway_windows(*tree).size() : 0;
    benchmark::DoNotOptimize(views);
  }
  state.counters["views"] = static_cast<double>(views);
  close(fd);
}
BENCHMARK(BM_SwayTreeAskedEachTime)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The clients and sway end by their pids, before the layer's exit.
  session().clients.clear();
  session().sway.stop();
  // _exit skips the flushing of stdio as well as static destructors and exit handlers, so buffered
  // results would be lost without this call.
  std::fflush(stdout);
  _exit(0);
}
