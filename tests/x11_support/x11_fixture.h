// GoogleTest base for tests on a real X server: one private Xvfb with
// openbox per test suite (started by the first case's SetUp()), DISPLAY pointing at it while the suite runs, and
// a connection of the test's own (display()) to look at the screen and
// drive input with XTest. Cases are skipped when Xvfb or openbox is not
// installed; a server that is installed but does not start is a failure.
// Include this before any X header: Xlib's None and Bool macros break
// GoogleTest's headers.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "x11_server.h"

namespace x11_test {

class X11Test : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;

  static X11Server& server();
  // The test's own connection to the suite's server (opened on first use).
  static Display* display();

 private:
  static bool start_server();
  static std::optional<std::string>& skip_reason();
  static std::optional<std::string>& start_error();
};

}  // namespace x11_test
