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
#include <stdlib.h>
#include <string.h>

#include <filesystem>
#include <string>

#include "desktop/x11/x11_desktop.h"
#include "engine_state.h"
#include "notebook.h"
#include "notebook_ids.h"
#include "pm/test_support.h"
#include "profile_path.h"
#include "startup.h"
#include "x11_server.h"

namespace {

struct Session {
  Session() {
    std::string error;
    if (!server.start(&error)) {
      fprintf(stderr, "no X server: %s\n", error.c_str());
      exit(1);
    }
    setenv("DISPLAY", server.display_name().c_str(), 1);
    setenv("OS2_DESKTOP", "x11", 1);
    std::string dir = (std::filesystem::temp_directory_path() / "qvbench.XXXXXX").string();
    root = mkdtemp(dir.data());
    std::filesystem::create_directories(root / "system");
    setenv("OS2_SYSTEM", (root / "system").c_str(), 1);
    ProgramDirectory = strdup(("C:" + root.string()).c_str());
    for (char* c = ProgramDirectory; *c; ++c)
      if (*c == '/') *c = '\\';
    BuildProfilePath();
    x = dynamic_cast<os2::desktop::x11::X11Desktop*>(&os2::desktop::desktop());
    display = XOpenDisplay(server.display_name().c_str());
    if (!x || !display || !QuenvaleStart()) exit(1);
    WinSetActiveWindow(HWND_DESKTOP, FrameWindow);
    settle();
  }
  // Every message handled, what was painted sent, and every put taken by
  // the server.
  void settle() {
    os2::pm::test::pump_until_idle();
    x->send_painted();
    auto lock = x->connection().lock();
    XSync(x->connection().display(), False);
  }

  x11_test::X11Server server;
  std::filesystem::path root;
  os2::desktop::x11::X11Desktop* x = nullptr;
  Display* display = nullptr;
};

// Made on first use and never destroyed (the layer's threads outlive
// main); its X server is ended by main.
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
