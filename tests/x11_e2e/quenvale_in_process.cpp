#include "quenvale_in_process.h"

#include <X11/Xlib.h>
#include <stdlib.h>
#include <string.h>

#include <chrono>
#include <thread>

#include "desktop/desktop.h"
#include "engine_state.h"
#include "notebook.h"
#include "pm/test_support.h"
#include "profile_path.h"
#include "startup.h"

namespace qv_e2e {

using namespace std::chrono_literals;

void QuenvaleInProcessTest::SetUp() {
  QuenvaleProcessTest::SetUp();
  if (IsSkipped() || HasFatalFailure()) return;
  join_layer();
  ASSERT_STREQ(os2::desktop::desktop().backend_name(), "x11");
  // The profile beside the program, as for a program in m_dir/program.
  free(ProgramDirectory);
  free(ProfilePath);
  std::string directory = "C:" + (m_dir / "program").string();
  for (char& c : directory)
    if (c == '/') c = '\\';
  ProgramDirectory = strdup(directory.c_str());
  BuildProfilePath();
  ASSERT_TRUE(QuenvaleStart());
  m_started = true;
  ASSERT_TRUE(pump_until([] { return WinIsWindowVisible(FrameWindow); }));
}

void QuenvaleInProcessTest::TearDown() {
  if (m_started) QuenvaleStop();
  m_started = false;
  QuenvaleProcessTest::TearDown();
}

bool QuenvaleInProcessTest::pump_until(const std::function<bool()>& done) {
  auto deadline = std::chrono::steady_clock::now() + 10s;
  while (true) {
    os2::pm::test::pump_until_idle(0, &m_quit);
    if (done()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(2ms);
  }
}

std::pair<int, int> QuenvaleInProcessTest::middle_of(HWND hwnd) {
  SWP swp;
  WinQueryWindowPos(hwnd, &swp);
  POINTL at{swp.cx / 2, swp.cy / 2};
  WinMapWindowPoints(hwnd, HWND_DESKTOP, &at, 1);
  int height = DisplayHeight(display(), DefaultScreen(display()));
  return {static_cast<int>(at.x), height - 1 - static_cast<int>(at.y)};
}

void QuenvaleInProcessTest::click(HWND hwnd) {
  auto [x, y] = middle_of(hwnd);
  move_pointer(x, y);
  press_button(1, true);
  press_button(1, false);
  XSync(display(), False);
}

HWND QuenvaleInProcessTest::item(int page, ULONG id) { return WinWindowFromID(PageTable[page].hwndPage, id); }

}  // namespace qv_e2e
