// QUENVALE's notebook on a real X server (a private Xvfb with openbox):
// the window shows exactly the pixels the layer painted, title bar and
// all; XTest clicks and keys turn a page, tick a check box and type into
// the entry field; the window manager's move and close reach the program,
// which saves where the window stood; and an idle process sleeps.
#include "x11_fixture.h"  // first: Xlib's macros break GoogleTest

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <dirent.h>
#include <spawn.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "corner_config.h"
#include "desktop/desktop.h"
#include "engine_state.h"
#include "gpi/pixel_buffer.h"
#include "notebook.h"
#include "notebook_ids.h"
#include "pm/controls/notebook_layout.h"
#include "pm/frame_resources.h"
#include "pm/test_support.h"
#include "pm/window_manager.h"
#include "profile_path.h"
#include "program_folder.h"
#include "startup.h"
#include "wake_ups.h"

namespace {

using namespace std::chrono_literals;

// BKA_TOP asks for the page now on top, so the page argument is unused and stays 0; the result
// compares directly with a PageTable entry's pageId.
ULONG TopPageId(HWND notebook) {
  return LONGFROMMR(WinSendMsg(notebook, BKM_QUERYPAGEID, 0, MPFROM2SHORT(BKA_TOP, 0)));
}

std::string Text(HWND hwnd) {
  char text[256] = {};
  WinQueryWindowText(hwnd, sizeof text, text);
  return text;
}

// Every case starts from a notebook that is already visible, fully painted and active. Input goes
// in through the X server, while the results are read with Win calls in this same process, so a
// case has to pump the queue between the two.
class NotebookOnX11 : public x11_test::X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function, so it has to be
    // checked here before any X call is made.
    if (IsSkipped() || HasFatalFailure()) return;
    auto root = notebook_test::use_fresh_program_folder();
    ASSERT_TRUE(root);
    m_root = *root;
    // The backend is named before the first desktop() call in this process; the assertion below
    // confirms that the choice took effect.
    setenv("OS2_DESKTOP", "x11", 1);
    ASSERT_STREQ(os2::desktop::desktop().backend_name(), "x11");
    ASSERT_TRUE(QuenvaleStart());
    // Set only once the start has succeeded, so that TearDown never stops a program that did not
    // start.
    m_started = true;
    m_surface = os2::pm::wm().find_ours(FrameWindow)->desktop_id;
    // Viewable() has to come first: XGetImage on a window that is not mapped is an X error, and
    // the short circuit keeps the pixel comparison from running until then.
    ASSERT_TRUE(PumpUntil([&] { return Viewable() && ShowsPainted(); }))
        << "the notebook never showed (viewable " << Viewable() << ", " << DifferingPixels() << " pixels differ)";
    WinSetActiveWindow(HWND_DESKTOP, FrameWindow);
    os2::pm::test::pump_until_idle();
  }
  // GoogleTest runs this even after SetUp failed halfway, hence the checks on m_started and
  // m_root.
  void TearDown() override {
    if (m_started) QuenvaleStop();
    std::error_code ignored;
    if (!m_root.empty()) std::filesystem::remove_all(m_root, ignored);
  }

  // Pumps the program's queue until `done` holds, for at most 10 s.
  bool PumpUntil(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (true) {
      // The condition is tested after each pump and before the deadline, so it is tried at least
      // once. The pump reports a quit through m_quit, which the closing case waits for.
      os2::pm::test::pump_until_idle(0, &m_quit);
      if (done()) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(2ms);
    }
  }

  // Needed to convert between X, which counts y down from the top, and PM, which counts it up from
  // the bottom.
  int ScreenHeight() { return DisplayHeight(display(), DefaultScreen(display())); }

  bool Viewable() {
    XWindowAttributes a{};
    return XGetWindowAttributes(display(), m_surface, &a) && a.map_state == IsViewable;
  }

  // Pixels on the X screen that differ from what the layer painted.
  long DifferingPixels() {
    // Gives -1 when either picture is unavailable, so that ShowsPainted() takes a missing picture
    // as "not yet" and not as a match.
    auto pixels = os2::desktop::desktop().surface_pixels(m_surface);
    if (!pixels) return -1;
    XImage* image =
        XGetImage(display(), m_surface, 0, 0, pixels->width(), pixels->height(), AllPlanes, ZPixmap);
    if (!image) return -1;
    long differ = 0;
    // The mask drops whatever lies above the 24 colour bits, since the painted words are
    // 0x00RRGGBB.
    for (int y = 0; y < pixels->height(); ++y)
      for (int x = 0; x < pixels->width(); ++x)
        differ += (XGetPixel(image, x, y) & 0xffffff) != pixels->pixels()[y * pixels->width() + x];
    XDestroyImage(image);
    return differ;
  }
  bool ShowsPainted() { return DifferingPixels() == 0; }

  // A control's middle in X's root coordinates.
  std::pair<int, int> Middle(HWND hwnd) {
    SWP swp;
    WinQueryWindowPos(hwnd, &swp);
    POINTL at{swp.cx / 2, swp.cy / 2};
    WinMapWindowPoints(hwnd, HWND_DESKTOP, &at, 1);
    // The bottom PM row is 0 and the top X row is 0, hence the extra 1: on a screen 800 high, PM y
    // 0 becomes X y 799.
    return {at.x, ScreenHeight() - 1 - at.y};
  }
  void ClickAt(int x_root, int y_root) {
    XTestFakeMotionEvent(display(), -1, x_root, y_root, CurrentTime);
    XTestFakeButtonEvent(display(), 1, True, CurrentTime);
    XTestFakeButtonEvent(display(), 1, False, CurrentTime);
    // XSync makes sure the server has processed the faked events; the program sees them only when
    // its queue is pumped next.
    XSync(display(), False);
  }
  void Click(HWND hwnd) {
    auto [x, y] = Middle(hwnd);
    ClickAt(x, y);
  }
  void Key(KeySym sym) {
    // Only the key is pressed, with no Shift, so a capital's keysym would type the same character
    // as its small letter.
    KeyCode code = XKeysymToKeycode(display(), sym);
    XTestFakeKeyEvent(display(), code, True, CurrentTime);
    XTestFakeKeyEvent(display(), code, False, CurrentTime);
    XSync(display(), False);
  }

  HWND Item(int page, ULONG id) { return WinWindowFromID(PageTable[page].hwndPage, id); }

  std::filesystem::path m_root;
  bool m_started = false;
  bool m_quit = false;
  // The layer's surface id is also the X window id, so it serves both surface_pixels() and the
  // Xlib calls.
  os2::desktop::WindowId m_surface = 0;
};

TEST_F(NotebookOnX11, ScreenShowsThePaintedWindowTitleBarAndAll) {
  EXPECT_EQ(DifferingPixels(), 0);
  // A repaint after a change reaches the screen too.
  WinSetWindowText(FrameWindow, "Quenvale on X");
  EXPECT_TRUE(PumpUntil([&] { return ShowsPainted(); })) << DifferingPixels() << " pixels differ";
}

TEST_F(NotebookOnX11, ScreenShowsWhatTheMemoryDesktopRendersForTheSameWindow) {
  auto memory = notebook_test::memory_rendering(QV_MEMORY_RENDER, m_root / "memory.pixels");
  ASSERT_TRUE(memory) << "the memory desktop's rendering did not come";
  XImage* image = XGetImage(display(), m_surface, 0, 0, memory->width, memory->height, AllPlanes, ZPixmap);
  ASSERT_NE(image, nullptr);
  XWindowAttributes a{};
  XGetWindowAttributes(display(), m_surface, &a);
  EXPECT_EQ(a.width, memory->width);
  EXPECT_EQ(a.height, memory->height);
  long differ = 0;
  std::string first;
  for (int y = 0; y < memory->height; ++y)
    for (int x = 0; x < memory->width; ++x) {
      unsigned long shown = XGetPixel(image, x, y) & 0xffffff;
      uint32_t rendered = memory->pixels[static_cast<size_t>(y) * memory->width + x];
      if (shown == rendered) continue;
      // The old value of the counter is tested, so only the first mismatch is described while all
      // of them are counted.
      if (!differ++)
        first = std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(shown) + " on X, " +
                std::to_string(rendered) + " on memory";
    }
  XDestroyImage(image);
  EXPECT_EQ(differ, 0) << "first at " << first;
}

TEST_F(NotebookOnX11, WindowManagerIsGivenTheFramesIcon) {
  os2::gpi::ArgbImage icon = os2::pm::frame_icon(FrameWindow);
  ASSERT_TRUE(icon.valid());
  Atom type;
  int format;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // The length limit counts 32-bit units, not bytes. The property holds width, height and then the
  // ARGB pixels, so a 32x32 icon would give 2 + 1024 = 1026 values.
  ASSERT_EQ(XGetWindowProperty(display(), m_surface, XInternAtom(display(), "_NET_WM_ICON", False), 0, 1 << 16,
                               False, XA_CARDINAL, &type, &format, &count, &after, &data),
            Success);
  std::vector<uint32_t> values;
  for (unsigned long i = 0; data && format == 32 && i < count; ++i)
    values.push_back(static_cast<uint32_t>(reinterpret_cast<unsigned long*>(data)[i]));
  if (data) XFree(data);
  std::vector<uint32_t> expected{static_cast<uint32_t>(icon.width), static_cast<uint32_t>(icon.height)};
  expected.insert(expected.end(), icon.pixels.begin(), icon.pixels.end());
  EXPECT_EQ(values, expected);
}

TEST_F(NotebookOnX11, ClicksAndKeysTickACheckBoxTypeIntoTheEntryAndTurnAPage) {
  HWND notebook = WinWindowFromID(ClientWindow, ID_NOTEBOOK);
  HWND check = Item(PAGE_WINDOWLIST, ID_TRIGGER_ALT);
  HWND entry = Item(PAGE_WINDOWLIST, ID_SUBSTRING_ENTRY);
  ASSERT_NE(check, NULLHANDLE);
  ASSERT_NE(entry, NULLHANDLE);

  // The case asks for a change from this state, so it doesn't depend on whether the box starts
  // ticked.
  USHORT before = SHORT1FROMMR(WinSendMsg(check, BM_QUERYCHECK, 0, 0));
  Click(check);
  auto [cx, cy] = Middle(check);
  // Back to PM coordinates, only for the hit test in the failure message.
  POINTL pm{cx, ScreenHeight() - 1 - cy};
  EXPECT_TRUE(PumpUntil([&] { return SHORT1FROMMR(WinSendMsg(check, BM_QUERYCHECK, 0, 0)) != before; }))
      << "check " << check << " at " << pm.x << "," << pm.y << " hit " << WinWindowFromPoint(HWND_DESKTOP, &pm, TRUE)
      << " pointer " << os2::desktop::desktop().pointer().x << "," << os2::desktop::desktop().pointer().y
      << " enabled " << WinIsWindowEnabled(check);

  Click(entry);
  ASSERT_TRUE(PumpUntil([&] { return WinQueryFocus(HWND_DESKTOP) == entry; }));
  // The keyboard goes to the window that has the X input focus; give it
  // as a window manager does on a click.
  ASSERT_TRUE(x11_test::wait_until(display(), [&] {
    ::Window focused = 0;
    int revert = 0;
    XGetInputFocus(display(), &focused, &revert);
    if (focused == m_surface) return true;
    XSetInputFocus(display(), m_surface, RevertToParent, CurrentTime);
    return false;
  }));
  for (KeySym sym : {XK_n, XK_e, XK_w, XK_s}) Key(sym);
  EXPECT_TRUE(PumpUntil([&] { return Text(entry) == "news"; })) << Text(entry);

  auto layout = os2::pm::controls::notebook_layout_of(notebook);
  ASSERT_GE(layout.tabs.size(), 3u);
  const auto& tab = layout.tabs[PAGE_OPTIONS];
  // The tab rectangle is in the notebook's own coordinates, so its middle is mapped to the desktop
  // and then flipped for X.
  POINTL at{(tab.left + tab.right) / 2, (tab.bottom + tab.top) / 2};
  WinMapWindowPoints(notebook, HWND_DESKTOP, &at, 1);
  ClickAt(at.x, ScreenHeight() - 1 - at.y);
  EXPECT_TRUE(PumpUntil([&] { return TopPageId(notebook) == PageTable[PAGE_OPTIONS].pageId; }));
  EXPECT_TRUE(PumpUntil([&] { return ShowsPainted(); }));
}

TEST_F(NotebookOnX11, WindowManagerMoveAndCloseEndTheProgramWithItsPlaceSaved) {
  // The user moves the window (the window manager does it for us).
  XMoveWindow(display(), m_surface, 210, 150);
  XSync(display(), False);
  SWP swp{};
  ASSERT_TRUE(PumpUntil([&] {
    WinQueryWindowPos(FrameWindow, &swp);
    // X places the top edge, PM the bottom one: with a screen 800 high and a window 400 high, y is
    // 800 - 150 - 400 = 250.
    return swp.x == 210 && swp.y == ScreenHeight() - 150 - swp.cy;
  })) << swp.x << "," << swp.y;

  // The window manager's close: WM_DELETE_WINDOW.
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = m_surface;
  e.xclient.message_type = XInternAtom(display(), "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(display(), "WM_DELETE_WINDOW", False));
  // With an empty event mask the server sends the message to the client that created the window.
  XSendEvent(display(), m_surface, False, NoEventMask, &e);
  XSync(display(), False);
  ASSERT_TRUE(PumpUntil([&] { return m_quit; }));
  QuenvaleStop();
  // Keeps TearDown from stopping the program a second time.
  m_started = false;

  HINI hini = PrfOpenProfile(0, ProfilePath);
  ASSERT_NE(hini, NULLHANDLE);
  LONG x = 0, y = 0;
  ULONG size = sizeof(LONG);
  EXPECT_TRUE(PrfQueryProfileData(hini, APP_POSITION, KEY_X, &x, &size));
  // The call overwrites size with the length it returned, so it is set again before the next
  // query.
  size = sizeof(LONG);
  EXPECT_TRUE(PrfQueryProfileData(hini, APP_POSITION, KEY_Y, &y, &size));
  PrfCloseProfile(hini);
  EXPECT_EQ(x, 210);
  EXPECT_EQ(y, swp.y);
}

TEST_F(NotebookOnX11, IdleProgramMakesNoWakeUps) {
  // Whatever the start set going has settled once the screen shows the
  // painted window; then the layer's threads (the X event thread among
  // them) must sleep while nothing happens.
  ASSERT_TRUE(PumpUntil([&] { return ShowsPainted(); }));
  os2::pm::test::pump_until_idle();
  uint64_t before = x11_test::context_switches(getpid(), gettid());
  std::this_thread::sleep_for(3s);
  // The sleep switches this thread out too, so the counts can be equal only because its own id is
  // passed to be left out. A single wake-up elsewhere in the three seconds fails the case.
  EXPECT_EQ(x11_test::context_switches(getpid(), gettid()), before);
}

}  // namespace
