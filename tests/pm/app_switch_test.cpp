// Application handles and WINHSWITCHFROMHAPP: a program's switch entry is
// that of a window of the started process or of a process it started (real
// processes, so that the parent walk reads /proc); and WinCancelShutdown
// recording the queues that stay out of a shutdown.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "pm/app_switch.h"
#include "pm/shutdown.h"
#include "pm_fixture.h"

namespace pmtest {
namespace {

// A child of the test that starts a child of its own: the started program
// and the process that shows its window.
struct ProgramWithChild {
  ProgramWithChild() {
    int fds[2];
    if (::pipe(fds) != 0) return;
    program = ::fork();
    if (program == 0) {
      pid_t child = ::fork();
      if (child == 0) {
        ::pause();
        ::_exit(0);
      }
      ssize_t written = ::write(fds[1], &child, sizeof child);
      ::pause();
      ::_exit(written == sizeof child ? 0 : 1);
    }
    ::close(fds[1]);
    if (::read(fds[0], &child, sizeof child) != sizeof child) child = 0;
    ::close(fds[0]);
  }
  ~ProgramWithChild() {
    if (child > 0) ::kill(child, SIGKILL);
    if (program > 0) {
      ::kill(program, SIGKILL);
      ::waitpid(program, nullptr, 0);
    }
  }
  pid_t program = 0;
  pid_t child = 0;
};

class AppSwitchTest : public PmTest {};

TEST_F(AppSwitchTest, TheEntryIsThatOfAWindowOfTheProgramOrOfAProcessItStarted) {
  ProgramWithChild started;
  ASSERT_GT(started.program, 0);
  ASSERT_GT(started.child, 0);
  HAPP program = os2::pm::add_application(static_cast<uint32_t>(started.program));
  ASSERT_NE(program, 0u);
  EXPECT_TRUE(os2::pm::is_application(program));
  EXPECT_FALSE(WinIsWindow(hab, program));

  // Windows of other processes, ours and the test's parent's: no entry yet.
  desk().add_program("Someone else", {0, 0, 100, 100}, true, os2::desktop::WindowState::kNormal,
                     static_cast<uint32_t>(::getppid()));
  make_frame("Ours");
  EXPECT_EQ(WINHSWITCHFROMHAPP(program), 0u);

  // The window comes from the process the program started.
  auto window = desk().add_program("Started", {0, 0, 100, 100}, true, os2::desktop::WindowState::kNormal,
                                   static_cast<uint32_t>(started.child));
  HSWITCH entry = WINHSWITCHFROMHAPP(program);
  ASSERT_NE(entry, 0u);
  SWCNTRL control = {};
  ASSERT_EQ(WinQuerySwitchEntry(entry, &control), 0u);
  EXPECT_STREQ(control.szSwtitle, "Started");

  // Gone again: 0; a forgotten or made-up handle: 0.
  desk().remove_program(window);
  EXPECT_EQ(WINHSWITCHFROMHAPP(program), 0u);
  os2::pm::remove_application(program);
  EXPECT_FALSE(os2::pm::is_application(program));
  EXPECT_EQ(WINHSWITCHFROMHAPP(program), 0u);
  EXPECT_EQ(WINHSWITCHFROMHAPP(0), 0u);
}

TEST_F(AppSwitchTest, CancelShutdownKeepsAQueueOutOfEveryShutdown) {
  EXPECT_FALSE(os2::pm::stays_out_of_shutdown(hmq));
  // Only a shutdown in progress: the session runs none, nothing to keep.
  EXPECT_TRUE(WinCancelShutdown(hmq, FALSE));
  EXPECT_FALSE(os2::pm::stays_out_of_shutdown(hmq));
  EXPECT_TRUE(WinCancelShutdown(hmq, TRUE));
  EXPECT_TRUE(os2::pm::stays_out_of_shutdown(hmq));
  EXPECT_FALSE(WinCancelShutdown(0, TRUE));
  EXPECT_FALSE(WinCancelShutdown(hmq + 1, TRUE));
  // A destroyed queue takes part in nothing.
  HMQ gone = hmq;
  WinDestroyMsgQueue(hmq);
  EXPECT_FALSE(os2::pm::stays_out_of_shutdown(gone));
  hmq = WinCreateMsgQueue(hab, 0);
}

}  // namespace
}  // namespace pmtest
