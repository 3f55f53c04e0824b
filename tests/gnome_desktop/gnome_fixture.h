// One private GNOME Shell for the whole test program (the process's own
// desktop, chosen once, stays connected to it), started by the first test
// that needs it and ended at the program's end. Tests are skipped when
// GNOME Shell is not installed; one that does not start is a failure.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "gnome_shell.h"

namespace gnome_test {

class ShellEnvironment : public testing::Environment {
 public:
  void TearDown() override;
};

// The shell, started on first use; null (with the test skipped or failed)
// when there is none.
wayland_test::GnomeShell* shell();

// Also names the shell for the process's own desktop: WAYLAND_DISPLAY,
// the session bus, a runtime folder of our own.
class GnomeTest : public testing::Test {
 protected:
  void SetUp() override;
  static wayland_test::GnomeShell& gnome() { return *shell(); }
};

// Polls `ready` (bounded) until it holds.
template <typename Ready>
bool eventually(Ready ready, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
  for (auto end = std::chrono::steady_clock::now() + timeout; std::chrono::steady_clock::now() < end;
       std::this_thread::sleep_for(std::chrono::milliseconds(10)))
    if (ready()) return true;
  return false;
}

}  // namespace gnome_test
