// QUENVALE started inside the benchmark on a private Xvfb with openbox,
// shared by the benchmarks of this program.
#pragma once

#include <X11/Xlib.h>

#include <filesystem>

#include "desktop/x11/x11_desktop.h"
#include "x11_server.h"

struct Session {
  Session();
  // Every message handled, what was painted sent, and every put taken by
  // the server.
  void settle();

  x11_test::X11Server server;
  std::filesystem::path root;
  os2::desktop::x11::X11Desktop* x = nullptr;
  Display* display = nullptr;
};

// Made on first use and never destroyed (the layer's threads outlive
// main); main ends its X server.
Session& session();
extern Session* g_session;
