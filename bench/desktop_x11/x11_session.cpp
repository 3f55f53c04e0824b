/*
 * Starts a private X server and the notebook in this process at the first call of session(), and
 * hands out that same Session from then on. A start-up step that fails ends the program with
 * status 1.
 */
#include "x11_session.h"

#include <stdlib.h>
#include <string.h>

#include <cstdio>
#include <string>

#include "engine_state.h"
#include "pm/test_support.h"
#include "profile_path.h"
#include "program_folder.h"
#include "startup.h"

Session* g_session = nullptr;

Session& session() {
  if (!g_session) g_session = new Session;
  return *g_session;
}

Session::Session() {
  std::string error;
  if (!server.start(&error)) {
    fprintf(stderr, "no X server: %s\n", error.c_str());
    exit(1);
  }
  setenv("DISPLAY", server.display_name().c_str(), 1);
  setenv("OS2_DESKTOP", "x11", 1);
  auto folder = notebook_test::use_fresh_program_folder();
  if (!folder) exit(1);
  root = *folder;
  x = dynamic_cast<os2::desktop::x11::X11Desktop*>(&os2::desktop::desktop());
  // A second connection, apart from the layer's own, on which the benchmarks send their XTest
  // input.
  display = XOpenDisplay(server.display_name().c_str());
  if (!x || !display || !QuenvaleStart()) exit(1);
  WinSetActiveWindow(HWND_DESKTOP, FrameWindow);
  settle();
}

void Session::settle() {
  os2::pm::test::pump_until_idle();
  // Sending comes first: XSync waits only for requests already issued on its connection. The lock
  // is held until the function returns.
  x->send_painted();
  auto lock = x->connection().lock();
  XSync(x->connection().display(), False);
}
