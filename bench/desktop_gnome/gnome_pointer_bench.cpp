// The pointer's way on GNOME Shell, end to end:
//   BM_GnomePointerToInputHook  the shell's virtual pointer (a call to the
//                               extension's test interface) into a corner
//                               and out again, until the process's input
//                               hook has seen the WM_MOUSEMOVE there: the
//                               extension's signal at the next frame, the
//                               session bus, the backend's event thread,
//                               the layer's queue; goal 2 ms. Mutter
//                               takes input events once a frame (60 Hz
//                               on the virtual monitor), which the figure
//                               includes; "after_signal_us" is the part
//                               after the extension's signal (a second
//                               bus connection hears it too).
// Run as root it becomes uid 65534 first, as the shell must share its uid.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <systemd/sd-bus.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <chrono>

#include "desktop/desktop.h"
#include "gnome_shell.h"
#include "os2.h"
#include "pm/test_support.h"

namespace {

constexpr int32_t kH = wayland_test::GnomeShell::kHeight;

std::vector<POINTL> g_moves;
BOOL input_hook(HAB, PQMSG q, ULONG) {
  if (q->msg == WM_MOUSEMOVE) g_moves.push_back(q->ptl);
  return FALSE;
}

struct Session {
  Session() {
    std::string error;
    if (!shell.start(&error)) {
      fprintf(stderr, "no GNOME Shell: %s\n", error.c_str());
      exit(1);
    }
    shell.hide_overview();
    setenv("WAYLAND_DISPLAY", shell.wayland_display().c_str(), 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", shell.session_bus().c_str(), 1);
    setenv("XDG_RUNTIME_DIR", shell.runtime_dir().c_str(), 1);
    setenv("OS2_DESKTOP", "wayland", 1);
    hab = WinInitialize(0);
    hmq = WinCreateMsgQueue(hab, 0);
    WinSetHook(hab, NULLHANDLE, HK_INPUT, reinterpret_cast<PFN>(reinterpret_cast<void (*)()>(&input_hook)), 0);
    sd_bus_new(&probe);
    sd_bus_set_address(probe, shell.session_bus().c_str());
    sd_bus_set_bus_client(probe, 1);
    sd_bus_start(probe);
    sd_bus_add_match(probe, nullptr, "type='signal',interface='org.quenvale.Desktop1',member='Pointer'",
                     [](sd_bus_message*, void* self, sd_bus_error*) {
                       static_cast<Session*>(self)->signal_at = std::chrono::steady_clock::now();
                       return 0;
                     },
                     this);
  }
  ~Session() { sd_bus_flush_close_unref(probe); }
  // Moves the pointer and takes the layer's messages until the hook saw
  // it there (PM's coordinates).
  // Gives the time from the extension's signal to the hook.
  std::chrono::duration<double, std::micro> move_and_wait(int32_t x, int32_t y) {
    g_moves.clear();
    shell.move_pointer(x, y);
    // Pumping without waiting: the figure is the way's, not a sleep's.
    for (;;) {
      while (sd_bus_process(probe, nullptr) > 0) {
      }
      for (const POINTL& p : g_moves)
        if (p.x == x && p.y == kH - 1 - y) return std::chrono::steady_clock::now() - signal_at;
      os2::pm::test::pump_until_idle(hab);
    }
  }
  wayland_test::GnomeShell shell;
  HAB hab = 0;
  HMQ hmq = 0;
  sd_bus* probe = nullptr;
  std::chrono::steady_clock::time_point signal_at;
};

Session& session() {
  static Session s;
  return s;
}

void BM_GnomePointerToInputHook(benchmark::State& state) {
  Session& s = session();
  s.move_and_wait(600, 400);
  bool in_corner = false;
  double after_signal = 0;
  for (auto _ : state) {
    in_corner = !in_corner;
    after_signal += s.move_and_wait(in_corner ? 0 : 40, in_corner ? 0 : 40).count();
  }
  state.counters["after_signal_us"] = benchmark::Counter(after_signal, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GnomePointerToInputHook)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (!wayland_test::become_plain_user()) return 1;
  prctl(PR_SET_DUMPABLE, 1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
