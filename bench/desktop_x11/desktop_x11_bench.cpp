// QUENVALE's notebook on a private Xvfb with openbox:
//   BM_FullRepaintPresented  the whole main window invalidated, painted by
//                            the layer and put on the X screen (MIT-SHM),
//                            up to the server having taken it; goal 2 ms.
//   BM_KeyToScreen           an XTest key press on the focused entry
//                            field until its character is on the screen.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <benchmark/benchmark.h>

#include "engine_state.h"
#include "notebook.h"
#include "notebook_ids.h"
#include "pm/test_support.h"
#include "startup.h"
#include "x11_session.h"

namespace {

void BM_FullRepaintPresented(benchmark::State& state) {
  Session& s = session();
  for (auto _ : state) {
    WinInvalidateRect(FrameWindow, nullptr, TRUE);
    s.settle();
  }
}
BENCHMARK(BM_FullRepaintPresented)->Unit(benchmark::kMicrosecond);

void BM_KeyToScreen(benchmark::State& state) {
  Session& s = session();
  HWND entry = WinWindowFromID(PageTable[PAGE_WINDOWLIST].hwndPage, ID_SUBSTRING_ENTRY);
  WinSetFocus(HWND_DESKTOP, entry);
  s.settle();
  KeyCode code = XKeysymToKeycode(s.display, XK_a);
  for (auto _ : state) {
    state.PauseTiming();
    WinSetWindowText(entry, "");
    s.settle();
    state.ResumeTiming();
    XTestFakeKeyEvent(s.display, code, True, CurrentTime);
    XTestFakeKeyEvent(s.display, code, False, CurrentTime);
    XFlush(s.display);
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
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The server and its window manager are children of ours: end them, so
  // no run leaves an Xvfb behind.
  if (g_session) {
    QuenvaleStop();
    g_session->server.stop();
  }
  return 0;
}
