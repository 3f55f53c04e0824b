// Send versus post, the queue's order, WM_CLOSE to WM_QUIT, and a send
// from another thread served while its sender waits.
#include <atomic>
#include <thread>

#include "pm_fixture.h"

namespace pmtest {
namespace {

// The table lists the order of arrival, not of the calls. The test posts 2 and 3 first and sends 1
// last, yet 1 leads: the hook logs a send as it begins, while a post is logged only when pump()
// dispatches it.
const Expected send_then_post_seq[] = {
    {WM_USER + 1, kSent | kMp1, "w", 1},
    {WM_USER + 2, kPosted | kMp1, "w", 2},
    {WM_USER + 3, kPosted | kMp1, "w", 3},
    {0}};

TEST_F(PmTest, SentMessagesRunAtOncePostedOnesWaitForThePump) {
  HWND w = WinCreateWindow(HWND_OBJECT, kRecorderClass, "", 0, 0, 0, 0, 0, 0, HWND_TOP, 1, nullptr, nullptr);
  log().name(w, "w");
  log().clear();
  EXPECT_TRUE(WinPostMsg(w, WM_USER + 2, MPFROMLONG(2), 0));
  EXPECT_TRUE(WinPostMsg(w, WM_USER + 3, MPFROMLONG(3), 0));
  WinSendMsg(w, WM_USER + 1, MPFROMLONG(1), 0);
  pump(hab);
  CHECK_SEQUENCE(send_then_post_seq);
  // No window has this handle, so the post must fail. The error code is read straight after,
  // before another call can replace it.
  EXPECT_FALSE(WinPostMsg(0x1bad0001, WM_USER, 0, 0));
  EXPECT_EQ(WinGetLastError(hab), ULONG{PMERR_INVALID_HWND});
}

// WM_CLOSE goes down from frame to client before WM_QUIT is queued. The WM_QUIT entry names no
// window because it is a message to the queue.
const Expected WM_CLOSE_seq[] = {
    {WM_CLOSE, kSent, "frame"},
    {WM_CLOSE, kSent, "client"},
    {WM_QUIT, kPosted},
    {0}};

TEST_F(PmTest, CloseThroughTheFramePostsQuitAndGetMsgReturnsFalse) {
  HWND client;
  HWND frame = make_frame("closing", 0xC913, &client);
  log().name(frame, "frame");
  log().name(client, "client");
  // WM_QUIT carries window handle 0, and messages to handles without a role are left out, so 0
  // needs a role too.
  log().name(0, "queue");
  // Creation messages must leave the queue first, or WinGetMsg below would return one of them
  // instead of WM_QUIT.
  pump(hab);
  log().clear();
  WinSendMsg(frame, WM_CLOSE, 0, 0);
  QMSG q;
  EXPECT_FALSE(WinGetMsg(hab, &q, 0, 0, 0)) << "WM_QUIT ends the loop";
  EXPECT_EQ(q.msg, ULONG{WM_QUIT});
  // This message was fetched with WinGetMsg and not by pump(), so nobody has logged it and the
  // test adds it by hand.
  log().add({q.hwnd, q.msg, kPosted, q.mp1, q.mp2});
  CHECK_SEQUENCE(WM_CLOSE_seq);
}

TEST_F(PmTest, UserClosingTheSurfaceReachesTheClientAsWmClose) {
  HWND client;
  HWND frame = make_frame("closing", 0xC913, &client);
  WinShowWindow(frame, TRUE);
  pump(hab);
  auto surfaces = desk().surfaces();
  ASSERT_EQ(surfaces.size(), 1u);
  desk().user_close(surfaces[0]);
  bool quit = false;
  os2::pm::test::pump_until_idle(hab, &quit);
  EXPECT_TRUE(quit);
}

TEST_F(PmTest, PeekFiltersByWindowAndRangeAndCanLeaveTheMessage) {
  HWND a = WinCreateWindow(HWND_OBJECT, kRecorderClass, "", 0, 0, 0, 0, 0, 0, HWND_TOP, 1, nullptr, nullptr);
  HWND b = WinCreateWindow(HWND_OBJECT, kRecorderClass, "", 0, 0, 0, 0, 0, 0, HWND_TOP, 2, nullptr, nullptr);
  WinPostMsg(a, WM_USER + 1, 0, 0);
  WinPostMsg(b, WM_USER + 2, 0, 0);
  QMSG q;
  // The filter on b skips the older message to a. PM_NOREMOVE leaves the found one queued, so the
  // next peek can find it again by its number.
  ASSERT_TRUE(WinPeekMsg(hab, &q, b, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(q.msg, ULONG{WM_USER + 2});
  ASSERT_TRUE(WinPeekMsg(hab, &q, 0, WM_USER + 2, WM_USER + 2, PM_REMOVE));
  EXPECT_EQ(q.hwnd, b);
  ASSERT_TRUE(WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(q.hwnd, a);
  EXPECT_FALSE(WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE));
  EXPECT_TRUE(WinPostQueueMsg(hmq, WM_USER + 9, 0, 0));
  ASSERT_TRUE(WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(q.hwnd, 0u);
  EXPECT_EQ(q.msg, ULONG{WM_USER + 9});
}

// The window of the test thread answers WM_USER with the calling thread's
// view of WinInSendMsg plus 100, and sends back to the helper's window
// while it serves, to show that the waiting sender serves sends too.
HWND g_helper_window = 0;
MRESULT EXPENTRY answering_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_USER) {
    // The helper thread is blocked in its own send to this window, so this nested send returns
    // only if the helper serves it while waiting; otherwise both threads would hang.
    MRESULT echo = WinSendMsg(g_helper_window, WM_USER + 1, mp1, 0);
    // For mp1 = 7 the echo is 7, and being inside the helper's send adds 100, giving 107.
    return MRFROMLONG(LONGFROMMR(echo) + (WinInSendMsg(0) ? 100 : 0));
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}
MRESULT EXPENTRY echo_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_USER + 1) return mp1;
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(PmTest, SendFromAnotherThreadIsServedWhileTheSenderWaits) {
  ASSERT_TRUE(WinRegisterClass(hab, "Answering", answering_proc, 0, 0));
  ASSERT_TRUE(WinRegisterClass(hab, "Echo", echo_proc, 0, 0));
  HWND target = WinCreateWindow(HWND_OBJECT, "Answering", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 1, nullptr, nullptr);
  std::atomic<ULONG> answer{0};
  std::thread helper([&] {
    // A window belongs to the thread that creates it, so the helper needs its own anchor block and
    // queue before it can own one.
    HAB hab2 = WinInitialize(0);
    HMQ hmq2 = WinCreateMsgQueue(hab2, 0);
    // Set before the send below, because answering_proc reads it while serving that send.
    g_helper_window = WinCreateWindow(HWND_OBJECT, "Echo", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 2, nullptr, nullptr);
    answer = LONGFROMMR(WinSendMsg(target, WM_USER, MPFROMLONG(7), 0));
    WinDestroyMsgQueue(hmq2);
    WinTerminate(hab2);
    // Posted last, to the test thread's queue, so the loop there ends only after the answer is
    // stored.
    WinPostQueueMsg(hmq, WM_USER + 5, 0, 0);
  });
  // The test thread serves the send from its blocking loop.
  QMSG q;
  while (WinGetMsg(hab, &q, 0, 0, 0) && q.msg != WM_USER + 5) WinDispatchMsg(hab, &q);
  helper.join();
  EXPECT_EQ(answer, 107u) << "served on the owner thread, inside a send, with the nested send answered";
  EXPECT_FALSE(WinInSendMsg(hab));
}

}  // namespace
}  // namespace pmtest
