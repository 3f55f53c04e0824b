// The GNOME tests' program. A client reaches the shell's session bus only
// as the shell's own uid, so a run as root becomes uid 65534 before
// anything else (the shell and its buses then run as that uid too).
#include <gtest/gtest.h>
#include <sys/prctl.h>

#include <cstdio>

#include "gnome_fixture.h"
#include "gnome_shell.h"

int main(int argc, char** argv) {
  if (!wayland_test::become_plain_user()) {
    std::fprintf(stderr, "cannot become uid 65534\n");
    return 1;
  }
  prctl(PR_SET_DUMPABLE, 1);  // the leak checker traces the process's threads
  testing::InitGoogleTest(&argc, argv);
  testing::AddGlobalTestEnvironment(new gnome_test::ShellEnvironment);
  return RUN_ALL_TESTS();
}
