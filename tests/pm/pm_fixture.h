// The common set-up of the PM tests: an anchor block and queue on the test
// thread, the memory desktop reset with a manual clock, and the message
// log. Every window left over is destroyed with the queue.
#pragma once

#include <gtest/gtest.h>

#include "desktop/memory_desktop.h"
#include "message_log.h"
#include "os2.h"
#include "pm/test_support.h"

namespace pmtest {

constexpr const char* kRecorderClass = "PmTestRecorder";

class PmTest : public ::testing::Test {
 protected:
  void SetUp() override {
    desk().reset();
    desk().use_manual_clock(1000);
    hab = WinInitialize(0);
    hmq = WinCreateMsgQueue(hab, 0);
    ASSERT_NE(hmq, 0u);
    ASSERT_TRUE(WinRegisterClass(hab, kRecorderClass, recorder_proc, 0, 8));
    log().start();
  }
  void TearDown() override {
    log().stop();
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    desk().reset();
  }

  static os2::desktop::MemoryDesktop& desk() { return *os2::desktop::memory_desktop(); }
  static MessageLog& log() { return MessageLog::instance(); }

  // A main window as the product makes one: frame with the given creation
  // flags and a recorder client.
  HWND make_frame(const char* title, ULONG flags = 0xC913, HWND* client = nullptr) {
    HWND c = 0;
    HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, kRecorderClass, title, 0, 0, 1, &c);
    if (client) *client = c;
    return frame;
  }

  HAB hab = 0;
  HMQ hmq = 0;
};

}  // namespace pmtest
