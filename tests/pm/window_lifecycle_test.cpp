// Creation and destruction: the messages frames and clients receive, in
// order, and what is left of a window afterwards.
#include "pm_fixture.h"

namespace pmtest {
namespace {

// Compares the messages logged by the recorder class with tables of expected messages, each ended
// by a zero row. A table holds what one call causes, so messages of earlier steps must be out of
// the log before the call. Sent messages are logged during the call itself, while the posted ones
// need a pump before the comparison. The other tests look at state instead: return values, the
// last error, window words, and what the desktop and switch list still hold.
const Expected WinCreateStdWindow_seq[] = {
    {WM_CREATE, kSent, "frame"},
    {WM_CREATE, kSent, "client"},
    {WM_WINDOWPOSCHANGED, kSent, "client"},  // placed inside the (empty) frame
    {0}};

// The extra flags say which parameters count: the first row fixes mp1 as TRUE, the second leaves
// mp1 open and fixes mp2 as the position flags. The frame is told first, and its new size then
// moves the client.
const Expected WinSetWindowPos_show_seq[] = {
    {WM_SHOW, kSent | kMp1, "frame", TRUE},
    {WM_WINDOWPOSCHANGED, kSent | kMp2, "frame", 0, SWP_MOVE | SWP_SIZE | SWP_SHOW},
    {WM_SIZE, kSent, "frame"},
    {WM_WINDOWPOSCHANGED, kSent, "client"},
    {WM_SIZE, kSent | kDefProc, "client"},
    {WM_PAINT, kPosted, "frame"},
    {WM_ERASEBACKGROUND, kSent, "client"},
    {WM_PAINT, kPosted, "client"},
    {0}};

// A parent hears of its end before its children do, so the frame's procedure runs while client and
// button are yet to be told.
const Expected WinDestroyWindow_seq[] = {
    {WM_DESTROY, kSent, "frame"},
    {WM_DESTROY, kSent, "client"},
    {WM_DESTROY, kSent, "button"},
    {0}};

TEST_F(PmTest, StdWindowCreationShowAndDestructionFollowPmOrder) {
  HWND client = 0;
  // The names are given before creation completes, so the log is read
  // afterwards against the handles we learn.
  HWND frame = make_frame("Quenvale", 0xC913, &client);
  ASSERT_NE(frame, 0u);
  ASSERT_NE(client, 0u);
  log().name(frame, "frame");
  log().name(client, "client");
  CHECK_SEQUENCE(WinCreateStdWindow_seq);

  EXPECT_EQ(WinQueryWindow(client, QW_PARENT), frame);
  EXPECT_EQ(WinWindowFromID(frame, FID_CLIENT), client);
  EXPECT_EQ(WinQueryWindowUShort(frame, QWS_ID), 1);
  char title[32];
  // The length returned leaves out the terminating null: "Quenvale" has 8 letters.
  EXPECT_EQ(WinQueryWindowText(frame, sizeof title, title), 8);
  EXPECT_STREQ(title, "Quenvale");
  EXPECT_FALSE(WinIsWindowVisible(frame)) << "frame style 0 makes an invisible frame";

  ASSERT_TRUE(WinSetWindowPos(frame, 0, 30, 30, 400, 300, SWP_SIZE | SWP_MOVE | SWP_SHOW));
  // The two paint rows of the table are posted messages and arrive only through this pump.
  pump(hab);
  CHECK_SEQUENCE(WinSetWindowPos_show_seq);

  // The client lies inside the dialog border and below the title bar.
  SWP swp;
  ASSERT_TRUE(WinQueryWindowPos(client, &swp));
  LONG bx = WinQuerySysValue(HWND_DESKTOP, SV_CXDLGFRAME), by = WinQuerySysValue(HWND_DESKTOP, SV_CYDLGFRAME);
  LONG title_height = WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR);
  EXPECT_EQ(swp.x, bx);
  EXPECT_EQ(swp.y, by);
  // The border is taken off on both sides, the title bar once. Since y counts upwards from the
  // bottom edge, the title bar shortens the height but does not shift swp.y.
  EXPECT_EQ(swp.cx, 400 - 2 * bx);
  EXPECT_EQ(swp.cy, 300 - 2 * by - title_height);

  HWND button = WinCreateWindow(client, kRecorderClass, "b", WS_VISIBLE, 5, 5, 30, 14, client, HWND_TOP, 800,
                                nullptr, nullptr);
  log().name(button, "button");
  // Lets the button's creation and painting pass and drops them, so that the log holds nothing but
  // the destruction.
  pump(hab);
  log().clear();
  ASSERT_TRUE(WinDestroyWindow(frame));
  CHECK_SEQUENCE(WinDestroyWindow_seq);
  for (HWND gone : {frame, client, button}) {
    EXPECT_FALSE(WinIsWindow(hab, gone));
    // A style of 0 could also belong to a living window, so the last error is what proves the
    // handle dead.
    EXPECT_EQ(WinQueryWindowULong(gone, QWL_STYLE), 0u);
    EXPECT_EQ(WinGetLastError(hab), ULONG{PMERR_INVALID_HWND});
  }
  EXPECT_EQ(WinQuerySwitchList(hab, nullptr, 0), 0u) << "the switch entry goes with the frame";
}

// Answers WM_CREATE with TRUE, which refuses the creation, and hands all else to the default
// procedure.
MRESULT EXPENTRY refusing_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_CREATE) {
    // Children made before the refusal go with it.
    WinCreateWindow(hwnd, kRecorderClass, "", 0, 0, 0, 1, 1, hwnd, HWND_TOP, 7, nullptr, nullptr);
    return MRFROMLONG(TRUE);
  }
  return default_proc(hwnd, msg, mp1, mp2);
}

TEST_F(PmTest, ClientRefusingCreationFailsTheStdWindowAndLeavesNothing) {
  ASSERT_TRUE(WinRegisterClass(hab, "Refusing", refusing_proc, 0, 0));
  ULONG flags = 0xC913;
  // Starts with a value that is not 0, so the later check proves that the failing call cleared it.
  HWND client = 1234;
  HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "Refusing", "x", 0, 0, 1, &client);
  EXPECT_EQ(frame, 0u);
  EXPECT_EQ(client, 0u);
  EXPECT_EQ(WinQuerySwitchList(hab, nullptr, 0), 0u);
  EXPECT_TRUE(desk().surfaces().empty()) << "no surface is left behind";
}

TEST_F(PmTest, CreationRejectsBadArguments) {
  // Each call has one bad argument, first the class and then the parent, and the error code must
  // name the right one.
  EXPECT_EQ(WinCreateWindow(HWND_DESKTOP, "NoSuchClass", "", 0, 0, 0, 1, 1, 0, HWND_TOP, 1, nullptr, nullptr), 0u);
  EXPECT_EQ(WinGetLastError(hab), ULONG{PMERR_CLASS_NOT_FOUND});
  EXPECT_EQ(WinCreateWindow(0x1bad0001, kRecorderClass, "", 0, 0, 0, 1, 1, 0, HWND_TOP, 1, nullptr, nullptr), 0u);
  EXPECT_EQ(WinGetLastError(hab), ULONG{PMERR_INVALID_HWND});
  EXPECT_FALSE(WinDestroyWindow(0x1bad0001));
}

TEST_F(PmTest, WindowWordsStyleIdAndSubclassing) {
  HWND w = WinCreateWindow(HWND_OBJECT, kRecorderClass, "", 0, 0, 0, 0, 0, 0, HWND_TOP, 42, nullptr, nullptr);
  ASSERT_NE(w, 0u);
  EXPECT_TRUE(WinSetWindowULong(w, QWL_USER, 0xdeadbeef));
  EXPECT_EQ(WinQueryWindowULong(w, QWL_USER), 0xdeadbeefu);
  int payload = 5;
  EXPECT_TRUE(WinSetWindowPtr(w, QWL_USER, &payload));
  EXPECT_EQ(WinQueryWindowPtr(w, QWL_USER), &payload);
  // A ULONG at offset 6 would cover bytes 6 to 9, while the recorder class reserves only bytes 0
  // to 7.
  EXPECT_FALSE(WinSetWindowULong(w, 6, 1)) << "past the class's 8 bytes of words";
  EXPECT_EQ(WinGetLastError(hab), ULONG{PMERR_INVALID_INDEX});
  EXPECT_EQ(WinQueryWindowUShort(w, QWS_ID), 42);

  // Both are static because a lambda used as a window procedure can capture nothing.
  static int subclass_calls = 0;
  static PFNWP previous = nullptr;
  previous = WinSubclassWindow(w, [](HWND h, ULONG m, MPARAM a, MPARAM b) -> MRESULT {
    if (m == WM_USER) return MRFROMLONG(++subclass_calls);
    return previous(h, m, a, b);
  });
  EXPECT_EQ(previous, &recorder_proc);
  // WM_USER is answered by the subclass alone, so the first call returns 1. Other messages go on
  // to the recorder.
  EXPECT_EQ(LONGFROMMR(WinSendMsg(w, WM_USER, 0, 0)), 1u);
  EXPECT_TRUE(WinDestroyWindow(w));
}

TEST_F(PmTest, FrameRestoreWordsAreSixteenBitFields) {
  HWND frame = make_frame("words");
  // Placed and minimized in one call: the restore words must hold the rectangle asked for, not
  // that of the minimized window.
  ASSERT_TRUE(WinSetWindowPos(frame, 0, 100, 80, 200, 150, SWP_MOVE | SWP_SIZE | SWP_MINIMIZE | SWP_SHOW));
  EXPECT_EQ(WinQueryWindowUShort(frame, QWS_XRESTORE), 100);
  EXPECT_EQ(WinQueryWindowUShort(frame, QWS_YRESTORE), 80);
  EXPECT_EQ(WinQueryWindowUShort(frame, QWS_CXRESTORE), 200);
  EXPECT_EQ(WinQueryWindowUShort(frame, QWS_CYRESTORE), 150);
  // As a 16-bit value -5 is 65536 - 5 = 65531, or 0xfffb.
  EXPECT_TRUE(WinSetWindowUShort(frame, QWS_XRESTORE, static_cast<USHORT>(-5)));
  EXPECT_EQ(WinQueryWindowUShort(frame, QWS_XRESTORE), 0xfffb) << "read back as the unsigned 16-bit value";
}

}  // namespace
}  // namespace pmtest
