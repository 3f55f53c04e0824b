// See wayland_session.h.
#include "wayland_session.h"

#include <stdlib.h>

#include <cstdio>
#include <thread>

#include "engine_state.h"
#include "pm/test_support.h"
#include "program_folder.h"
#include "startup.h"

Session::Session() {
  std::string error;
  if (!sway.start(&error) || !(input = wayland_test::VirtualInput::open(sway.wayland_display(), &error))) {
    fprintf(stderr, "no sway: %s\n", error.c_str());
    exit(1);
  }
  // Both variables are in place before desktop() is asked for below, and the cast there ends the
  // program if it gets any desktop but the Wayland one.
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

void Session::settle() { os2::pm::test::pump_until_idle(); }

void Session::shown() {
  // Messages that arrive during the wait are handled between looks, each look coming at least 200
  // microseconds after the last.
  while (desk->frames_pending()) {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    os2::pm::test::pump_until_idle();
  }
}

Session* g_session = nullptr;
Session& session() {
  // The pointer is set only after the constructor returns, so nothing the constructor runs may
  // call session(): it would begin a second Session.
  if (!g_session) g_session = new Session;
  return *g_session;
}
