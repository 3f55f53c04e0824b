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
// Then the X11 benchmark runs the same two on Xvfb, for the figures side
// by side.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <filesystem>
#include <thread>

#include "desktop/wayland/wayland_desktop.h"
#include "engine_state.h"
#include "notebook.h"
#include "notebook_ids.h"
#include "pm/test_support.h"
#include "profile_path.h"
#include "program_folder.h"
#include "startup.h"
#include "sway_server.h"
#include "virtual_input.h"

namespace {

struct Session {
  Session() {
    std::string error;
    if (!sway.start(&error) || !(input = wayland_test::VirtualInput::open(sway.wayland_display(), &error))) {
      fprintf(stderr, "no sway: %s\n", error.c_str());
      exit(1);
    }
    setenv("WAYLAND_DISPLAY", sway.wayland_display().c_str(), 1);
    setenv("OS2_DESKTOP", "wayland", 1);
    auto folder = notebook_test::use_fresh_program_folder();
    if (!folder) exit(1);
    root = *folder;
    desk = dynamic_cast<os2::desktop::wayland::WaylandDesktop*>(&os2::desktop::desktop());
    if (!desk || !QuenvaleStart()) exit(1);
    WinSetActiveWindow(HWND_DESKTOP, FrameWindow);
    settle();
    shown();
  }
  // Every message handled and what was painted committed.
  void settle() { os2::pm::test::pump_until_idle(); }
  // The compositor has shown the last frame.
  void shown() {
    while (desk->frames_pending()) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      os2::pm::test::pump_until_idle();
    }
  }

  wayland_test::SwayServer sway;
  std::unique_ptr<wayland_test::VirtualInput> input;
  std::filesystem::path root;
  os2::desktop::wayland::WaylandDesktop* desk = nullptr;
};

// Never destroyed (the layer's threads outlive main); main ends sway.
Session* g_session = nullptr;
Session& session() {
  if (!g_session) g_session = new Session;
  return *g_session;
}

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
  std::string program = X11_BENCH, filter = "--benchmark_filter=BM_FullRepaintPresented|BM_KeyToScreen";
  char* child[] = {program.data(), filter.data(), nullptr};
  pid_t pid = -1;
  int status = 0;
  if (posix_spawn(&pid, child[0], nullptr, nullptr, child, environ) == 0) waitpid(pid, &status, 0);
  return 0;
}
