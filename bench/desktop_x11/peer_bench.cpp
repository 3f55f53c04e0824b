// The peer on the same private Xvfb, beside QUENVALE's own figures:
// `xdotool behave_screen_edge` watching the left edge and echoing a line
// each time the pointer reaches it.
//   BM_PeerScreenEdge            XTest motion onto the edge until the
//                                peer's line is read (its command started
//                                and run, as it reports a reach).
//   BM_PeerWakeUpsPer200Motions  the peer's context switches while 200
//                                motions cross the screen, as
//                                BM_WakeUpsPer200Motions counts QUENVALE's.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <benchmark/benchmark.h>
#include <poll.h>
#include <spawn.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "wake_ups.h"
#include "x11_session.h"

namespace {

using namespace std::chrono_literals;

// A motion comes to the peer as an event of the root; one that follows
// another too closely is taken together with it, so the pointer rests a
// moment before each arrival (outside the timing).
constexpr auto kRest = 20ms;

struct Peer {
  pid_t pid = -1;
  int out = -1;  // its standard output

  explicit Peer(const std::string& display) {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
    std::string display_var = "DISPLAY=" + display;
    const char* argv[] = {"xdotool", "behave_screen_edge", "--delay", "0", "--quiesce", "0",
                          "left",    "exec",               "echo",    "hit", nullptr};
    const char* envp[] = {display_var.c_str(), "PATH=/usr/bin:/bin", nullptr};
    if (posix_spawnp(&pid, "xdotool", &actions, nullptr, const_cast<char**>(argv), const_cast<char**>(envp)) != 0)
      pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_fds[1]);
    out = pipe_fds[0];
    std::this_thread::sleep_for(300ms);  // it selects its events; there is no readiness to wait on
  }
  ~Peer() {
    if (pid > 0) x11_test::end_process(pid);
    if (out >= 0) close(out);
  }
  // A line of the peer, within 2 s.
  bool heard() const {
    char buf[64];
    pollfd p{out, POLLIN, 0};
    return poll(&p, 1, 2000) > 0 && read(out, buf, sizeof buf) > 0;
  }
};

void move(Display* d, int x, int y) {
  XTestFakeMotionEvent(d, -1, x, y, 0);
  XFlush(d);
}

void BM_PeerScreenEdge(benchmark::State& state) {
  Session& s = session();
  Peer peer(s.server.display_name());
  if (peer.pid < 0) return state.SkipWithError("xdotool is missing");
  for (auto _ : state) {
    state.PauseTiming();
    move(s.display, 100, 400);
    std::this_thread::sleep_for(kRest);
    state.ResumeTiming();
    move(s.display, 0, 400);
    if (!peer.heard()) return state.SkipWithError("xdotool did not react");
  }
}
BENCHMARK(BM_PeerScreenEdge)->Unit(benchmark::kMicrosecond);

void BM_PeerWakeUpsPer200Motions(benchmark::State& state) {
  Session& s = session();
  Peer peer(s.server.display_name());
  if (peer.pid < 0) return state.SkipWithError("xdotool is missing");
  move(s.display, 600, 400);
  std::this_thread::sleep_for(kRest);
  double switches = 0;
  for (auto _ : state) {
    uint64_t before = x11_test::context_switches(peer.pid, 0, x11_test::Switches::kWakeUps);
    for (int i = 1; i <= 200; ++i) move(s.display, 600 + i, 400);
    XSync(s.display, False);
    std::this_thread::sleep_for(100ms);  // the peer has nothing to say when done
    switches += static_cast<double>(x11_test::context_switches(peer.pid, 0, x11_test::Switches::kWakeUps) - before);
  }
  state.counters["wakeups"] = benchmark::Counter(switches, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PeerWakeUpsPer200Motions)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
