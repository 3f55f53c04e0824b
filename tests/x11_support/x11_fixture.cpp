// See x11_fixture.h.
#include "x11_fixture.h"

#include <X11/Xlib.h>
#include <stdlib.h>

namespace x11_test {

namespace {
Display*& connection() {
  static Display* d = nullptr;
  return d;
}
bool g_tried = false;  // this suite asked for its server already
}  // namespace

X11Server& X11Test::server() {
  static X11Server s;
  return s;
}

std::optional<std::string>& X11Test::skip_reason() {
  static std::optional<std::string> reason;
  return reason;
}

std::optional<std::string>& X11Test::start_error() {
  static std::optional<std::string> error;
  return error;
}

// The server starts with the suite's first case that needs it, so cases
// of a suite that share the fixture without needing X start nothing.
bool X11Test::start_server() {
  if (g_tried) return server().running();
  g_tried = true;
  skip_reason().reset();
  start_error().reset();
  if (auto missing = missing_program()) {
    skip_reason() = *missing + " is not installed";
    return false;
  }
  std::string error;
  if (!server().start(&error)) {
    start_error() = error;
    return false;
  }
  setenv("DISPLAY", server().display_name().c_str(), 1);
  return true;
}

void X11Test::SetUpTestSuite() {}

void X11Test::TearDownTestSuite() {
  if (connection()) XCloseDisplay(connection());
  connection() = nullptr;
  server().stop();
  g_tried = false;
}

void X11Test::SetUp() {
  start_server();
  if (skip_reason()) GTEST_SKIP() << *skip_reason();
  ASSERT_FALSE(start_error()) << *start_error();
  ASSERT_NE(display(), nullptr) << "cannot open " << server().display_name();
}

Display* X11Test::display() {
  if (!connection() && server().running()) connection() = XOpenDisplay(server().display_name().c_str());
  return connection();
}

}  // namespace x11_test
