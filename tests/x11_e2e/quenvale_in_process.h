// Quenvale started inside the test process on the private X server, for
// the cases that need to reach its windows by handle: the notebook's
// controls are clicked with XTest where PM says they are, and every wait
// pumps the program's queue (it runs on the test's thread). The programs
// beside it and the X queries are those of QuenvaleProcessTest.
#pragma once

#include "quenvale_process.h"

#include <os2.h>

#include <functional>
#include <utility>

namespace qv_e2e {

class QuenvaleInProcessTest : public QuenvaleProcessTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Pumps the program's queue until `done` holds, for at most 10 s.
  bool pump_until(const std::function<bool()>& done);
  // A control's middle in X's root coordinates.
  std::pair<int, int> middle_of(HWND hwnd);
  void click(HWND hwnd);
  HWND item(int page, ULONG id);

  bool m_started = false;
  bool m_quit = false;
};

}  // namespace qv_e2e
