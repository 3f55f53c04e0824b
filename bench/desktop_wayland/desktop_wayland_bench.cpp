// QUENVALE's notebook on a private headless sway:
//   BM_FullRepaintPresented  the whole main window invalidated, painted by
//                            the layer, copied into a released shm buffer,
//                            attached, damaged and committed; goal 2 ms.
//                            Between runs (untimed) the compositor shows
//                            the frame, so no run waits for a frame
//                            callback.
//   BM_KeyToScreen           a virtual keyboard's key press on the focused
//                            entry field until its character is committed
//                            to the compositor.
// The corners' figures are in corner_bench.cpp. Then the X11 benchmark
// runs the same on Xvfb, for the figures side by side.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <thread>

#include "engine_state.h"
#include "notebook.h"
#include "notebook_ids.h"
#include "pm/test_support.h"
#include "startup.h"
#include "wayland_session.h"

namespace {

void BM_FullRepaintPresented(benchmark::State& state) {
  Session& s = session();
  for (auto _ : state) {
    WinInvalidateRect(FrameWindow, nullptr, TRUE);
    s.settle();
    state.PauseTiming();
    s.shown();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FullRepaintPresented)->Unit(benchmark::kMicrosecond);

void BM_KeyToScreen(benchmark::State& state) {
  Session& s = session();
  HWND entry = WinWindowFromID(PageTable[PAGE_WINDOWLIST].hwndPage, ID_SUBSTRING_ENTRY);
  WinSetFocus(HWND_DESKTOP, entry);
  s.settle();
  for (auto _ : state) {
    state.PauseTiming();
    WinSetWindowText(entry, "");
    s.settle();
    s.shown();
    state.ResumeTiming();
    s.input->key(XKB_KEY_a, 0);
    char text[8] = {};
    while (WinQueryWindowText(entry, sizeof text, text) == 0) os2::pm::test::pump_until_idle();
    s.settle();
  }
}
BENCHMARK(BM_KeyToScreen)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  printf("On Wayland (headless sway):\n");
  fflush(stdout);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_session) {
    QuenvaleStop();
    g_session->sway.stop();
  }
  printf("\nOn X11 (Xvfb with openbox):\n");
  fflush(stdout);
  std::string program = X11_BENCH;
  std::string filter =
      "--benchmark_filter=BM_FullRepaintPresented|BM_KeyToScreen|BM_XTestMotionToCornerEvent|BM_WakeUpsPer200Motions|"
      "BM_IdleWakeUps";
  char* child[] = {program.data(), filter.data(), nullptr};
  pid_t pid = -1;
  int status = 0;
  if (posix_spawn(&pid, child[0], nullptr, nullptr, child, environ) == 0) waitpid(pid, &status, 0);
  return 0;
}
