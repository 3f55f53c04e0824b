// Quenvale started inside the test process on the private X server, for
// the cases that need to reach its windows by handle: the notebook's
// controls are clicked with XTest where PM says they are, and every wait
// pumps the program's queue (it runs on the test's thread). The programs
// beside it and the X queries are those of QuenvaleProcessTest. The layer's
// desktop connects once per process, so every case of this kind belongs to
// this one fixture (one suite, one X server).
#pragma once

#include "quenvale_process.h"

#include <os2.h>

#include <chrono>
#include <functional>
#include <utility>

namespace qv_e2e {

class QuenvaleInProcessTest : public QuenvaleProcessTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Pumps the program's queue until `done` holds, for at most `timeout`.
  bool pump_until(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // A control's middle in X's root coordinates.
  std::pair<int, int> middle_of(HWND hwnd);
  void click(HWND hwnd);
  HWND item(int page, ULONG id);

  // The Window List page: chooses a float list and selects the program
  // titled `title` in its title list, as a user does.
  void float_by_title(ULONG list, const std::string& title);
  // The user raises another program's window; while the test does not
  // pump, Quenvale cannot answer yet, so the raise is seen first.
  void user_raises(unsigned long client);
  bool above(unsigned long upper, unsigned long lower);

  // The Objects page: runs the XDND source onto the object list's middle
  // while the program pumps its queue; the source's exit status (0 dropped
  // and accepted). The list's texts.
  int drag_onto_object_list(const std::string& uri);
  std::vector<std::string> object_list();

  bool m_started = false;
  bool m_quit = false;
};

}  // namespace qv_e2e
