// See gnome_fixture.h.
#include "gnome_fixture.h"

#include <stdlib.h>

#include <memory>

namespace gnome_test {

namespace {

// Keeps the result of a single start attempt, which shell() makes and every GnomeTest reads
// through it, until TearDown destroys the shell.
std::unique_ptr<wayland_test::GnomeShell> g_shell;
bool g_tried = false;
std::string g_error;

}  // namespace

wayland_test::GnomeShell* shell() {
  if (!g_tried) {
    // Set before the start, so a failure is not retried: later tests fail at once with the saved
    // g_error.
    g_tried = true;
    auto s = std::make_unique<wayland_test::GnomeShell>();
    if (s->start(&g_error)) {
      g_shell = std::move(s);
      g_shell->hide_overview();
      setenv("WAYLAND_DISPLAY", g_shell->wayland_display().c_str(), 1);
      setenv("DBUS_SESSION_BUS_ADDRESS", g_shell->session_bus().c_str(), 1);
      setenv("XDG_RUNTIME_DIR", g_shell->runtime_dir().c_str(), 1);
      setenv("OS2_DESKTOP", "wayland", 1);
    }
  }
  return g_shell.get();
}

// g_tried stays true, so shell() returns null from here on.
void ShellEnvironment::TearDown() { g_shell.reset(); }

void GnomeTest::SetUp() {
  if (auto missing = wayland_test::gnome_missing_program()) GTEST_SKIP() << *missing << " is not installed";
  ASSERT_TRUE(shell()) << "GNOME Shell did not start: " << g_error;
}

}  // namespace gnome_test
