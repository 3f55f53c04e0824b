// The desktop parts that watch the rest of an X screen, on a private Xvfb
// with openbox:
// - XTest motion to the layer's pointer event (raw event, drain, one
//   position query): the backend's share of a corner reached;
// - WinQuerySwitchList's source with 200 real windows: copying the kept
//   list, against listing the windows from the server each time.
#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "wm_ready.h"
#include "x11_server.h"
// After gtest: Xlib defines None and Bool as macros.
#include "desktop/x11/foreign_windows.h"
#include "desktop/x11/raw_pointer.h"
#include "desktop/x11/x_properties.h"

namespace {

using namespace os2::desktop;
using namespace os2::desktop::x11;

x11_test::X11Server& server() { return x11_test::program_server(); }

Display* open_display() { return XOpenDisplay(server().display_name().c_str()); }

// As the desktop's event thread does: a batch of events, then where the
// pointer went.
void pump(Display* d, RawPointer& p) {
  do {
    while (XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
      p.handle(e);
    }
  } while (p.flush_motion() && XQLength(d) > 0);
}

void BM_XTestMotionToPointerEvent(benchmark::State& state) {
  Display* d = open_display();
  Display* driver = open_display();
  int32_t last_x = -1;
  RawPointer pointer(d, {[&](Event e) {
                           if (auto* p = std::get_if<PointerEvent>(&e)) last_x = p->state.x;
                         },
                         [] { return 800; }, [] { return uint64_t{0}; }});
  pointer.start();
  XSync(d, False);
  int x = pointer.state().x;  // each move goes somewhere else than the pointer is
  for (auto _ : state) {
    x = x == 0 ? 1 : 0;  // between the corner and its neighbour
    XTestFakeMotionEvent(driver, -1, x, 0, 0);
    XFlush(driver);
    while (last_x != x) {
      pollfd p{ConnectionNumber(d), POLLIN, 0};
      if (!XPending(d)) poll(&p, 1, 1000);
      pump(d, pointer);
    }
  }
  XCloseDisplay(driver);
  XCloseDisplay(d);
}
BENCHMARK(BM_XTestMotionToPointerEvent)->Unit(benchmark::kMicrosecond);

struct TwoHundredWindows {
  Display* owner = open_display();
  std::vector<Window> windows;
  TwoHundredWindows() {
    x11_test::window_manager_ready(owner);
    for (int i = 0; i < 200; ++i) {
      Window w = XCreateSimpleWindow(owner, DefaultRootWindow(owner), i, i, 100, 60, 0, 0, 0);
      std::string title = "Window " + std::to_string(i);
      XStoreName(owner, w, title.c_str());
      XMapWindow(owner, w);
      windows.push_back(w);
    }
    XSync(owner, False);
  }
};

TwoHundredWindows& windows() {
  static TwoHundredWindows* w = new TwoHundredWindows();
  return *w;
}

ForeignWindows::Host quiet_host() {
  ForeignWindows::Host host;
  host.surface_of = [](Window) { return WindowId{0}; };
  host.window_of = [](WindowId) { return Window{None}; };
  host.push = [](Event) {};
  host.screen_height = [] { return 800; };
  host.input_time = [] { return Time{CurrentTime}; };
  return host;
}

void BM_SwitchListFromKeptList(benchmark::State& state) {
  windows();
  Display* d = open_display();
  ForeignWindows list(d, quiet_host());
  list.start();
  x11_test::wait_until(d, [&] {
    while (XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
      list.handle(e);
    }
    list.settle();
    return list.programs().size() >= 200;
  });
  for (auto _ : state) benchmark::DoNotOptimize(list.programs());
  state.counters["windows"] = static_cast<double>(list.programs().size());
  XCloseDisplay(d);
}
BENCHMARK(BM_SwitchListFromKeptList)->Unit(benchmark::kMicrosecond);

// What a query would cost if it listed the windows from the server.
void BM_SwitchListListedEachTime(benchmark::State& state) {
  windows();
  Display* d = open_display();
  Atom list_atom = XInternAtom(d, "_NET_CLIENT_LIST", False);
  Atom net_name = XInternAtom(d, "_NET_WM_NAME", False), utf8 = XInternAtom(d, "UTF8_STRING", False);
  for (auto _ : state) {
    auto ids = read_cardinals(d, DefaultRootWindow(d), list_atom, XA_WINDOW);
    std::vector<std::string> titles;
    for (unsigned long w : ids.value_or(std::vector<unsigned long>{})) titles.push_back(read_title(d, w, net_name, utf8));
    benchmark::DoNotOptimize(titles);
  }
  XCloseDisplay(d);
}
BENCHMARK(BM_SwitchListListedEachTime)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
