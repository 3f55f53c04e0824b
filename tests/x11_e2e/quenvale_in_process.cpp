/*
 * Runs Quenvale inside the test process, so a test can read its PM windows directly while it
 * drives them with X pointer events. SetUp joins the layer, points the profile at the test's
 * directory, starts the program and waits until PM and X agree on the window's place. From then on
 * the test's own thread must pump messages: input sent by the helpers takes effect only while
 * pump_until runs.
 */
#include "quenvale_in_process.h"

#include <X11/Xlib.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "desktop/desktop.h"
#include "engine_state.h"
#include "notebook.h"
#include "notebook_ids.h"
#include "pm/test_support.h"
#include "profile_path.h"
#include "startup.h"

namespace qv_e2e {

using namespace std::chrono_literals;

void QuenvaleInProcessTest::SetUp() {
  QuenvaleProcessTest::SetUp();
  if (IsSkipped() || HasFatalFailure()) return;
  join_layer();
  ASSERT_STREQ(os2::desktop::desktop().backend_name(), "x11");
  // The profile beside the program, as for a program in m_dir/program.
  free(ProgramDirectory);
  // Both globals are replaced for each test. The new directory comes from strdup, so free is right
  // for it next time.
  free(ProfilePath);
  std::string directory = "C:" + (m_dir / "program").string();
  // With m_dir as /tmp/t the result is C:\tmp\t\program.
  for (char& c : directory)
    if (c == '/') c = '\\';
  ProgramDirectory = strdup(directory.c_str());
  BuildProfilePath();
  ASSERT_TRUE(QuenvaleStart());
  // Set only after a successful start, so TearDown never stops a program that did not run.
  m_started = true;
  // Ready once the window manager shows the window, as for the program.
  // Ready once the window manager shows the window, as for the program,
  // and PM knows where it put it (clicks and drops aim where PM says).
  unsigned long client = 0;
  ASSERT_TRUE(pump_until([&] { return (client = client_of_pid(getpid())) != 0; }, 30s));
  ASSERT_TRUE(pump_until([&] {
    SWP swp;
    WinQueryWindowPos(FrameWindow, &swp);
    int height = DisplayHeight(display(), DefaultScreen(display()));
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(display(), client, DefaultRootWindow(display()), 0, 0, &x, &y, &child);
    // PM counts y upward from the bottom, X downward from the top. On a screen 800 high, a frame
    // with y 300 and cy 200 has its top at X row 300.
    return swp.x == x && height - (swp.y + swp.cy) == y;
  }));
}

void QuenvaleInProcessTest::TearDown() {
  if (m_started) QuenvaleStop();
  m_started = false;
  QuenvaleProcessTest::TearDown();
}

bool QuenvaleInProcessTest::pump_until(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    os2::pm::test::pump_until_idle(0, &m_quit);
    // Tested before the deadline, so the condition is tried at least once. A condition that is
    // always false makes this a timed wait that keeps pumping.
    if (done()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(2ms);
  }
}

std::pair<int, int> QuenvaleInProcessTest::middle_of(HWND hwnd) {
  SWP swp;
  WinQueryWindowPos(hwnd, &swp);
  POINTL at{swp.cx / 2, swp.cy / 2};
  WinMapWindowPoints(hwnd, HWND_DESKTOP, &at, 1);
  int height = DisplayHeight(display(), DefaultScreen(display()));
  // PM row 0 is the lowest X row: 799 on a screen 800 high, hence the extra 1.
  return {static_cast<int>(at.x), height - 1 - static_cast<int>(at.y)};
}

void QuenvaleInProcessTest::click(HWND hwnd) {
  auto [x, y] = middle_of(hwnd);
  move_pointer(x, y);
  press_button(1, true);
  press_button(1, false);
  XSync(display(), False);
}

HWND QuenvaleInProcessTest::item(int page, ULONG id) { return WinWindowFromID(PageTable[page].hwndPage, id); }

namespace {

std::string item_text(HWND box, SHORT index) {
  char text[300] = {};
  WinSendMsg(box, LM_QUERYITEMTEXT, MPFROM2SHORT(index, sizeof text), MPFROMP(text));
  return text;
}

std::vector<std::string> list_texts(HWND box) {
  std::vector<std::string> out;
  SHORT n = SHORT1FROMMR(WinSendMsg(box, LM_QUERYITEMCOUNT, 0, 0));
  for (SHORT i = 0; i < n; ++i) out.push_back(item_text(box, i));
  return out;
}

}  // namespace

void QuenvaleInProcessTest::float_by_title(ULONG list, const std::string& title) {
  HWND radio = item(PAGE_WINDOWLIST, list);
  click(radio);
  ASSERT_TRUE(pump_until([&] { return SHORT1FROMMR(WinSendMsg(radio, BM_QUERYCHECK, 0, 0)) == 1; }));
  // The program started after the page was filled: Refresh shows it.
  click(item(PAGE_WINDOWLIST, ID_REFRESH_SWITCHLIST));
  HWND titles = item(PAGE_WINDOWLIST, ID_SWITCHLIST);
  std::vector<std::string> texts;
  auto found = texts.end();
  ASSERT_TRUE(pump_until([&] {
    // Each round reads the list anew and sets the iterator again, so it still points into texts
    // when the index is computed below.
    texts = list_texts(titles);
    found = std::find(texts.begin(), texts.end(), title);
    return found != texts.end();
  })) << title << " is not in the page's title list";
  WinSendMsg(titles, LM_SELECTITEM, MPFROMSHORT(found - texts.begin()), MPFROMSHORT(TRUE));
}

void QuenvaleInProcessTest::user_raises(unsigned long client) {
  raise(client);
  // The raise is complete only once the window is last in the stacking list, which is its top. An
  // empty list is ruled out before back() is called.
  ASSERT_TRUE(x11_test::wait_until(display(), [&] { return !stacking().empty() && stacking().back() == client; }));
}

bool QuenvaleInProcessTest::above(unsigned long upper, unsigned long lower) {
  int u = stack_index(upper), l = stack_index(lower);
  // A negative index for either window makes the answer false.
  return u >= 0 && l >= 0 && u > l;
}

int QuenvaleInProcessTest::drag_onto_object_list(const std::string& uri) {
  HWND notebook = WinWindowFromID(ClientWindow, ID_NOTEBOOK);
  WinSendMsg(notebook, BKM_TURNTOPAGE, MPFROMLONG(PageTable[PAGE_OBJECTS].pageId), 0);
  HWND box = item(PAGE_OBJECTS, ID_OBJECTLIST);
  EXPECT_TRUE(pump_until([&] { return WinIsWindowVisible(box); }));
  auto [x, y] = middle_of(box);
  pid_t source = spawn({XDND_SOURCE, std::to_string(x), std::to_string(y), uri});
  int status = -1;
  // The source needs answers from this process, so waiting must not block: WNOHANG lets messages
  // be pumped between checks. If it never ends, status stays -1 and so does the result.
  EXPECT_TRUE(pump_until([&] { return waitpid(source, &status, WNOHANG) == source; }));
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> QuenvaleInProcessTest::object_list() { return list_texts(item(PAGE_OBJECTS, ID_OBJECTLIST)); }

}  // namespace qv_e2e
