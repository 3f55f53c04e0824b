/*
 * Prepares a case folder, runs programs against it on the test's X server, plays the user with
 * XTest input and reads the window manager's answers from window properties. SetUp fills m_dir and
 * m_env first, because spawn and run hand both on to the children. Settings go into the INI file
 * through a separate tool, and started programs are recorded in m_children for TearDown to end.
 * Waits poll the X server and do not pump a program's message queue.
 */
#include "quenvale_process.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <thread>

#include "wm_ready.h"

namespace qv_e2e {

namespace fs = std::filesystem;

namespace {

// A property of 32-bit items (Xlib hands them out as longs).
std::vector<unsigned long> long_property(Display* d, Window w, const char* name, Atom type) {
  Atom actual;
  int format;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> out;
  // Stays null when the property is missing. A property of another type gives no items, so callers
  // see an empty vector for missing, mistyped and vanished alike.
  if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 4096, False, type, &actual, &format, &n, &after,
                         &data) == Success &&
      data && format == 32) {
    for (unsigned long i = 0; i < n; ++i) out.push_back(reinterpret_cast<unsigned long*>(data)[i]);
  }
  if (data) XFree(data);
  return out;
}

int ignore_error(Display*, XErrorEvent*) { return 0; }

// The programs beside Quenvale come and go while the test looks at their
// windows, so X errors of the test's own connection are expected and must
// not end the test (Xlib's default handler exits). A handler of the layer,
// when it runs inside the test, stays: it ignores other connections' errors
// too.
void ignore_x_errors() {
  // The first call takes the handler it finds for Xlib's default, so it has to run before the
  // layer installs its own. Later calls put back a handler that is neither that one nor
  // ignore_error.
  static XErrorHandler xlib_default = nullptr;
  static bool first = true;
  XErrorHandler previous = XSetErrorHandler(ignore_error);
  if (first) xlib_default = previous;
  first = false;
  if (previous != xlib_default && previous != ignore_error) XSetErrorHandler(previous);
}

}  // namespace

void QuenvaleProcessTest::SetUp() {
  X11Test::SetUp();
  // A fatal failure or skip in the base only returns from the base's SetUp, so it has to be
  // checked here too.
  if (IsSkipped() || HasFatalFailure()) return;
  ignore_x_errors();
  ASSERT_TRUE(x11_test::window_manager_ready(display()));
  m_dir = make_case_folder(QUENVALE);
  ASSERT_FALSE(m_dir.empty());
  // Read anew at each start of a child, so a case may append variables until then.
  m_env = {"OS2_DESKTOP=x11", "OS2_SYSTEM=" + (m_dir / "system").string(),
           "XDG_RUNTIME_DIR=" + (m_dir / "runtime").string()};
  set_option("Delay", le32(50));  // milliseconds
  // The pointer rests away from every place and every program's window.
  move_pointer(kRestX, kRestY);
}

void QuenvaleProcessTest::TearDown() {
  // The latest started ends first, and all end before the folder that holds their log and settings
  // goes away.
  for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) x11_test::end_process(*it);
  if (display()) {
    // A case that failed between press and release would leave the button or key down for the next
    // case on the same server.
    for (unsigned b = 1; b <= 3; ++b) XTestFakeButtonEvent(display(), b, False, 0);
    for (KeySym k : {XK_Shift_L, XK_Control_L, XK_Alt_L})
      XTestFakeKeyEvent(display(), XKeysymToKeycode(display(), k), False, 0);
    XSync(display(), False);
  }
  if (HasFailure()) std::fprintf(stderr, "--- output of the programs ---\n%s\n", log().c_str());
  // With an error code remove_all reports failure instead of throwing. m_dir is empty when SetUp
  // stopped early.
  std::error_code ignored;
  if (!m_dir.empty()) fs::remove_all(m_dir, ignored);
}

// The caller adds the pid to m_children; otherwise TearDown does not end the program.
pid_t QuenvaleProcessTest::spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extra_env) {
  return spawn_child(argv, m_env, extra_env, (m_dir / "output.log").string());
}

int QuenvaleProcessTest::run(const std::vector<std::string>& argv) {
  return run_child(argv, m_env, (m_dir / "output.log").string());
}

// The bytes travel as hex because a command line argument cannot hold a zero byte.
void QuenvaleProcessTest::set_value(const std::string& app, const std::string& key, const std::string& bytes) {
  ASSERT_EQ(run({PRFEDIT, "sethex", (m_dir / "program" / "QUENVALE.INI").string(), app, key, hex_of(bytes)}), 0);
}

void QuenvaleProcessTest::set_titles(const std::string& position, int state, const std::vector<std::string>& titles) {
  set_value(position, "Windows " + std::to_string(state), multi_string(titles));
}

void QuenvaleProcessTest::set_substrings(const std::string& position, int state,
                                         const std::vector<std::string>& parts) {
  set_value(position, "Substring " + std::to_string(state), multi_string(parts));
}

void QuenvaleProcessTest::set_window_options(const std::string& position, int state, uint8_t options) {
  set_value(position, "Options " + std::to_string(state), std::string(1, static_cast<char>(options)));
}

// The window is found by its title, so the title must differ from those of the windows already
// open. Returns None if it does not show up in time; 300, 200 gives the geometry 220x90+300+200.
unsigned long QuenvaleProcessTest::start_program(const std::string& title, int x, int y) {
  pid_t pid = spawn({"xmessage", "-title", title, "-geometry",
                     "220x90+" + std::to_string(x) + "+" + std::to_string(y), title});
  EXPECT_GT(pid, 0);
  m_children.push_back(pid);
  Window w = None;
  x11_test::wait_until(display(), [&] { return (w = client_titled(title)) != None; });
  return w;
}

void QuenvaleProcessTest::start_quenvale() {
  pid_t pid = spawn({(m_dir / "program" / "quenvale").string()});
  ASSERT_GT(pid, 0);
  // Recorded before the waits below, so that a start that fails there is still cleaned up.
  m_children.push_back(pid);
  m_quenvale = pid;
  // Ready once its window is managed and, as a program just started, at
  // the front.
  Window w = None;
  ASSERT_TRUE(x11_test::wait_until(display(), [&] { return (w = client_of_pid(pid)) != None; },
                                   std::chrono::seconds(30)));
  ASSERT_TRUE(x11_test::wait_until(display(), [&] { return active() == w; })) << describe(active());
}

std::vector<unsigned long> QuenvaleProcessTest::clients() {
  return long_property(display(), DefaultRootWindow(display()), "_NET_CLIENT_LIST", XA_WINDOW);
}

// Bottom to top: the last entry is the topmost window.
std::vector<unsigned long> QuenvaleProcessTest::stacking() {
  return long_property(display(), DefaultRootWindow(display()), "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
}

unsigned long QuenvaleProcessTest::client_titled(const std::string& title) {
  for (Window w : clients()) {
    char* name = nullptr;
    bool match = XFetchName(display(), w, &name) && name && title == name;
    if (name) XFree(name);
    if (match) return w;
  }
  return None;
}

// Finds only windows that carry _NET_WM_PID; with several of one process, the first in the client
// list wins.
unsigned long QuenvaleProcessTest::client_of_pid(pid_t pid) {
  for (Window w : clients()) {
    auto value = long_property(display(), w, "_NET_WM_PID", XA_CARDINAL);
    if (value.size() == 1 && static_cast<pid_t>(value[0]) == pid) return w;
  }
  return None;
}

unsigned long QuenvaleProcessTest::active() {
  auto value = long_property(display(), DefaultRootWindow(display()), "_NET_ACTIVE_WINDOW", XA_WINDOW);
  return value.size() == 1 ? value[0] : None;
}

// Also works for None or a window just closed: the X error is ignored and the text is "? (no
// pid)".
std::string QuenvaleProcessTest::describe(unsigned long client) {
  char* name = nullptr;
  std::string out = XFetchName(display(), client, &name) && name ? name : "?";
  if (name) XFree(name);
  auto pid = long_property(display(), client, "_NET_WM_PID", XA_CARDINAL);
  return out + " (" + (pid.empty() ? std::string("no pid") : std::to_string(pid[0])) + ")";
}

bool QuenvaleProcessTest::iconic(unsigned long client) {
  Atom wm_state = XInternAtom(display(), "WM_STATE", False);
  auto value = long_property(display(), client, "WM_STATE", wm_state);
  return !value.empty() && value[0] == IconicState;
}

// The window's own position is relative to the window manager's frame, hence the translation to
// root coordinates. A client at 105,125 of 400 x 300 with extents 1, 1, 20, 5 gives 104,105 and
// 402 x 325. Without extents the client's own rectangle is the result.
Rect QuenvaleProcessTest::frame_of(unsigned long client) {
  Rect r;
  XWindowAttributes a{};
  Window child;
  if (!XGetWindowAttributes(display(), client, &a)) return r;
  XTranslateCoordinates(display(), client, DefaultRootWindow(display()), 0, 0, &r.x, &r.y, &child);
  r.width = a.width;
  r.height = a.height;
  auto extents = long_property(display(), client, "_NET_FRAME_EXTENTS", XA_CARDINAL);
  if (extents.size() == 4) {  // left, right, top, bottom
    r.x -= static_cast<int>(extents[0]);
    r.y -= static_cast<int>(extents[2]);
    r.width += static_cast<int>(extents[0] + extents[1]);
    r.height += static_cast<int>(extents[2] + extents[3]);
  }
  return r;
}

// 0 is the bottom; -1 means the window is not managed, which compares as below every other.
int QuenvaleProcessTest::stack_index(unsigned long client) {
  auto order = stacking();
  for (size_t i = 0; i < order.size(); ++i)
    if (order[i] == client) return static_cast<int>(i);
  return -1;
}

namespace {

// A request to the window manager about a client, as a pager sends it
// (source 2: a user's action).
void ask_window_manager(Display* d, Window client, const char* message, long detail_1 = 0, long detail_2 = 0) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = client;
  e.xclient.message_type = XInternAtom(d, message, False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = 2;
  e.xclient.data.l[1] = detail_1;
  e.xclient.data.l[2] = detail_2;
  XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  XFlush(d);
}

}  // namespace

void QuenvaleProcessTest::activate(unsigned long client) {
  ask_window_manager(display(), client, "_NET_ACTIVE_WINDOW");
  ASSERT_TRUE(x11_test::wait_until(display(), [&] { return active() == client; }));
}

// Does not wait, unlike activate: the caller has to watch the stacking. No sibling with Above
// means the top of the whole stack.
void QuenvaleProcessTest::raise(unsigned long client) {
  ask_window_manager(display(), client, "_NET_RESTACK_WINDOW", None, Above);
}

::testing::AssertionResult QuenvaleProcessTest::repeat_until(const std::function<void()>& gesture,
                                                            const std::function<bool()>& done) {
  using namespace std::chrono_literals;
  // The time is checked after each try, so the gesture runs at least once and may run many times;
  // it must bear repeating.
  auto give_up = std::chrono::steady_clock::now() + 15s;
  int tries = 0;
  do {
    ++tries;
    gesture();
    if (x11_test::wait_until(display(), done, 700ms)) return ::testing::AssertionSuccess();
  } while (std::chrono::steady_clock::now() < give_up);
  return ::testing::AssertionFailure() << "nothing happened in " << tries << " tries; the active window is "
                                       << describe(active());
}

::testing::AssertionResult QuenvaleProcessTest::arrive_until(int x, int y, const std::function<bool()>& done,
                                                            const std::function<void(bool)>& hold) {
  // The pointer leaves before the hold is released, so the place never sees the pointer without
  // it. As each try begins here, hold(false) must be harmless when nothing is held.
  auto back_to_rest = [&] {
    move_pointer(kRestX, kRestY);
    if (hold) hold(false);
  };
  auto result = repeat_until(
      [&] {
        back_to_rest();
        dwell();  // else the rest and the arrival may be taken as one motion
        if (hold) hold(true);
        move_pointer(x, y);
      },
      done);
  back_to_rest();
  return result << " (arriving at " << x << "," << y << ")";
}

// Three times the 50 ms delay set in SetUp.
void QuenvaleProcessTest::dwell() { std::this_thread::sleep_for(std::chrono::milliseconds(150)); }

void QuenvaleProcessTest::move_pointer(int x, int y) {
  // Screen -1 is the one the pointer is on. The flush sends the event but does not wait until
  // programs have handled it.
  XTestFakeMotionEvent(display(), -1, x, y, 0);
  XFlush(display());
}

void QuenvaleProcessTest::press_button(unsigned button, bool down) {
  XTestFakeButtonEvent(display(), button, down ? True : False, 0);
  XFlush(display());
}

// Presses the physical key only: a shifted character needs Shift held as well. TearDown lifts just
// the left Shift, Control and Alt.
void QuenvaleProcessTest::press_key(unsigned long keysym, bool down) {
  XTestFakeKeyEvent(display(), XKeysymToKeycode(display(), keysym), down ? True : False, 0);
  XFlush(display());
}

// Gives the test process the children's environment, so that its own calls reach the same system.
// Call it after the last change to m_env and before the first use of the layer.
void QuenvaleProcessTest::join_layer() {
  for (const std::string& assignment : m_env) {
    auto eq = assignment.find('=');
    setenv(assignment.substr(0, eq).c_str(), assignment.substr(eq + 1).c_str(), 1);
  }
}

std::string QuenvaleProcessTest::log() {
  std::ifstream in(m_dir / "output.log");
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace qv_e2e
