// Threads with a requested stack size, waiting for them, and their ids.
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "dos/thread_ordinal.h"
#include "ipc_fixture.h"
#include "os2.h"

namespace {

using ThreadTest = IpcTest;

std::atomic<ULONG> g_seen{0};
std::atomic<bool> g_release{false};

// Uses far more stack than the 8 KiB that programs ask for: the layer's
// code runs on a thread's stack as well.
void deep_stack(ULONG param) {
  volatile char buffer[256 * 1024];
  std::memset(const_cast<char*>(buffer), static_cast<int>(param & 0xff), sizeof buffer);
  g_seen = param + buffer[sizeof buffer - 1] - static_cast<char>(param & 0xff);
  // A thread that ended before the wait began is no longer known; end only
  // once the main thread sleeps in its wait.
  while (kernel_thread_state(::getpid()) != 'S') DosSleep(0);
}

// Ends only once released and once the main thread sleeps in its wait,
// so the wait surely sees this thread end.
void wait_for_release(ULONG) {
  while (!g_release) DosSleep(0);
  while (kernel_thread_state(::getpid()) != 'S') DosSleep(0);
}

TEST_F(ThreadTest, RunsWithASmallRequestedStackAndIsWaitedFor) {
  g_seen = 0;
  TID tid = 0;
  ASSERT_EQ(DosCreateThread(&tid, deep_stack, 0x1234, CREATE_READY | STACK_SPARSE, 8192), NO_ERROR);
  EXPECT_GT(tid, 1u);
  TID waited = tid;
  EXPECT_EQ(DosWaitThread(&waited, DCWW_WAIT), NO_ERROR);
  EXPECT_EQ(g_seen, 0x1234u);
  EXPECT_EQ(DosWaitThread(&waited, DCWW_WAIT), ERROR_INVALID_THREADID) << "an ended thread is gone";
}

TEST_F(ThreadTest, WaitingWithoutBlockingAndForAnyThread) {
  g_release = false;
  TID tid = 0;
  ASSERT_EQ(DosCreateThread(&tid, wait_for_release, 0, 0, 8192), NO_ERROR);
  TID probe = tid;
  EXPECT_EQ(DosWaitThread(&probe, DCWW_NOWAIT), ERROR_THREAD_NOT_TERMINATED);
  TID any = 0;
  EXPECT_EQ(DosWaitThread(&any, DCWW_NOWAIT), ERROR_THREAD_NOT_TERMINATED);
  g_release = true;
  EXPECT_EQ(DosWaitThread(&any, DCWW_WAIT), NO_ERROR);
  EXPECT_EQ(any, tid);
}

TEST_F(ThreadTest, BadArguments) {
  TID tid = 0;
  TID self = os2::thread_ordinal();
  EXPECT_EQ(self, 1u) << "the main thread is thread 1";
  EXPECT_EQ(DosCreateThread(&tid, nullptr, 0, 0, 8192), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosCreateThread(nullptr, deep_stack, 0, 0, 8192), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosCreateThread(&tid, deep_stack, 0, CREATE_SUSPENDED, 8192), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosWaitThread(&self, DCWW_WAIT), ERROR_INVALID_THREADID);
  TID unknown = 0x7fff;
  EXPECT_EQ(DosWaitThread(&unknown, DCWW_WAIT), ERROR_INVALID_THREADID);
  EXPECT_EQ(DosWaitThread(&unknown, 7), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosSleep(0), NO_ERROR);
}

}  // namespace
