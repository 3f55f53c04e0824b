// QUENVALE started inside the benchmark on a private headless sway, with
// a virtual pointer and keyboard, shared by the benchmarks of this program.
#pragma once

#include <filesystem>
#include <memory>

#include "desktop/wayland/wayland_desktop.h"
#include "sway_server.h"
#include "virtual_input.h"

struct Session {
  Session();
  // Every message handled and what was painted committed.
  void settle();
  // The compositor has shown the last frame.
  void shown();

  wayland_test::SwayServer sway;
  std::unique_ptr<wayland_test::VirtualInput> input;
  std::filesystem::path root;
  os2::desktop::wayland::WaylandDesktop* desk = nullptr;
};

// Made on first use and never destroyed (the layer's threads outlive
// main); main ends sway.
Session& session();
extern Session* g_session;
