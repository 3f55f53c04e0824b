// What other X clients can make the desktop's watching parts cost, on a
// private Xvfb with openbox. Each figure is the process's CPU time (the
// server's own work is not in it) and its peak resident memory.
//   BM_ForgedClientList/0/*   100,000 ids that name no window written into
//                             the root's _NET_CLIENT_LIST (/0), then the
//                             list put back (/1)
//   BM_ForgedClientList/1/*   the same with 100,000 real, unmapped windows
//   BM_SwitchListOrder        the switch list's listing order through
//                             100,000 adds and removes in random order
//   BM_HugeDropRefused/50     a 50 MB text/uri-list offered by INCR over a
//                             drop target, until the source has its refusal
//   BM_HugeDropRefused/15     15 MB as one property (near the largest
//                             request the server takes)
#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "wm_ready.h"
#include "x11_server.h"
// After gtest: Xlib defines None and Bool as macros.
#include "core/listing_order.h"
#include "desktop/x11/foreign_windows.h"
#include "desktop/x11/x_properties.h"
#include "desktop/x11/xdnd_target.h"

namespace {

using namespace os2::desktop;
using namespace os2::desktop::x11;

constexpr long kIds = 100000;

x11_test::X11Server& server() { return x11_test::program_server(); }

Display* open_display() {
  Display* d = XOpenDisplay(server().display_name().c_str());
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  return d;
}

double peak_mb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The list's events, handled as the backend's event thread does.
void pump(Display* d, ForeignWindows& list) {
  while (XPending(d)) {
    XEvent e;
    XNextEvent(d, &e);
    list.handle(e);
  }
  list.settle();
}

void write_list(Display* writer, const std::vector<long>& ids) {
  XChangeProperty(writer, DefaultRootWindow(writer), XInternAtom(writer, "_NET_CLIENT_LIST", False), XA_WINDOW, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(ids.data()), static_cast<int>(ids.size()));
  XSync(writer, False);
}

// The ids a forging client writes: none naming a window, or its own
// unmapped windows (made once; they live as long as the benchmark).
const std::vector<long>& forged_ids(bool real) {
  static std::vector<long> bogus, windows;
  std::vector<long>& ids = real ? windows : bogus;
  if (!ids.empty()) return ids;
  if (real) {
    static Display* owner = open_display();
    for (long i = 0; i < kIds; ++i)
      ids.push_back(static_cast<long>(XCreateSimpleWindow(owner, DefaultRootWindow(owner), 0, 0, 10, 10, 0, 0, 0)));
    XSync(owner, False);
  } else {
    for (long i = 0; i < kIds; ++i) ids.push_back(0x7e000000 + i);
  }
  return ids;
}

void BM_ForgedClientList(benchmark::State& state) {
  bool real = state.range(0) == 1, removing = state.range(1) == 1;
  Display* writer = open_display();
  x11_test::window_manager_ready(writer);
  const std::vector<long>& forged = forged_ids(real);
  Display* d = open_display();
  size_t events = 0;  // what the layer would hear: no program comes or goes for an id naming no window
  ForeignWindows list(d, {[](Window) { return WindowId{0}; }, [](WindowId) { return Window{None}; },
                          [&](Event) { ++events; }, [] { return 800; }, [] { return Time{CurrentTime}; }});
  list.start();
  // The window manager's own list, put back after each forged one.
  auto honest = read_cardinals(writer, DefaultRootWindow(writer), XInternAtom(writer, "_NET_CLIENT_LIST", False),
                               XA_WINDOW)
                    .value_or(std::vector<unsigned long>{});
  std::vector<long> restored(honest.begin(), honest.end());
  double before = peak_mb();
  size_t kept = 0;
  for (auto _ : state) {
    state.PauseTiming();
    write_list(writer, removing ? forged : restored);
    XSync(d, False);
    pump(d, list);
    state.ResumeTiming();
    write_list(writer, removing ? restored : forged);
    XSync(d, False);
    pump(d, list);
    kept = std::max(kept, list.programs().size());
  }
  write_list(writer, restored);
  state.counters["peak_MB"] = peak_mb();
  state.counters["peak_growth_MB"] = peak_mb() - before;
  state.counters["programs_kept"] = static_cast<double>(kept);
  state.counters["layer_events"] = static_cast<double>(events);
  XCloseDisplay(d);
  XCloseDisplay(writer);
}
BENCHMARK(BM_ForgedClientList)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"real", "remove"})
    ->Iterations(3)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_SwitchListOrder(benchmark::State& state) {
  std::vector<uint64_t> ids(kIds);
  for (long i = 0; i < kIds; ++i) ids[static_cast<size_t>(i)] = (uint64_t{1} << 32) + static_cast<uint64_t>(i);
  std::vector<uint64_t> removal = ids;
  std::shuffle(removal.begin(), removal.end(), std::mt19937(24));
  double before = peak_mb();
  for (auto _ : state) {
    os2::ListingOrder<uint64_t, int> order;
    for (uint64_t id : ids) order.add(id, 0);
    for (uint64_t id : removal) order.remove(id);
    benchmark::DoNotOptimize(order.size());
  }
  state.counters["peak_growth_MB"] = peak_mb() - before;
}
BENCHMARK(BM_SwitchListOrder)->Unit(benchmark::kMillisecond);

// Runs the test drag source over our window with `lines` URIs of 200
// bytes; gives its exit status once it ended (1: refused).
int offer(Display* d, XdndTarget& target, Window window, long lines, bool incremental) {
  int x = 0, y = 0;
  Window child;
  XTranslateCoordinates(d, window, DefaultRootWindow(d), 50, 50, &x, &y, &child);
  std::string uri = "file:///tmp/" + std::string(188, 'x');
  std::vector<std::string> args{XDND_SOURCE, "--lines", std::to_string(lines)};
  if (incremental) args.push_back("--incr");
  for (const std::string& a : {std::to_string(x), std::to_string(y), uri}) args.push_back(a);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, XDND_SOURCE, nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = -1;
  while (waitpid(pid, &status, WNOHANG) != pid) {
    pollfd p{ConnectionNumber(d), POLLIN, 0};
    if (!XPending(d)) poll(&p, 1, 20);
    while (XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
      target.handle(e);
    }
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_HugeDropRefused(benchmark::State& state) {
  long megabytes = state.range(0);
  Display* d = open_display();
  x11_test::window_manager_ready(d);
  Window window = XCreateSimpleWindow(d, DefaultRootWindow(d), 100, 100, 300, 200, 0, 0, 0xffffff);
  size_t layer_heard = 0;
  XdndTarget target(d, {[&](Window w) { return w == window ? WindowId{9} : WindowId{0}; },
                        [&](Event) { ++layer_heard; }, [] { return 800; }});
  target.make_aware(window);
  x11_test::map_managed(d, window);
  double before = peak_mb();
  int refused = 0;
  for (auto _ : state) refused += offer(d, target, window, megabytes * 1000000 / 201, megabytes > 16) == 1;
  state.counters["refused"] = refused;
  state.counters["layer_events"] = static_cast<double>(layer_heard);
  state.counters["peak_growth_MB"] = peak_mb() - before;
  XDestroyWindow(d, window);
  XCloseDisplay(d);
}
BENCHMARK(BM_HugeDropRefused)
    ->Arg(50)
    ->Arg(15)
    ->Iterations(2)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
