// Quenvale end to end on Xvfb with openbox: real programs (xmessage), the
// configuration written with prfedit, the pointer moved with XTest (raw
// events, as a mouse makes them). The corner delay is real time here, so
// the profile sets a short one; every wait is bounded and ends as soon as
// what it waits for is on the screen.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "wm_ready.h"
#include "x11_fixture.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Each byte becomes two digits and a space, which with the closing zero just fills the 4 bytes of
// buf: 50 as four bytes gives "32 00 00 00 ".
std::string hex_of(const std::string& bytes) {
  std::string out;
  char buf[4];
  for (unsigned char c : bytes) {
    std::snprintf(buf, sizeof buf, "%02x ", c);
    out += buf;
  }
  return out;
}

// A multi-string value: each string with its zero, then an empty one.
std::string multi_string(const std::vector<std::string>& items) {
  // {"mma"} becomes 6d 6d 61 00 00: the first zero ends the string, the second ends the list.
  std::string out;
  for (const auto& s : items) out += s + '\0';
  return out + '\0';
}

// Each case gets its own folder, profile and children. A case writes its title lists first, then
// starts the programs and Quenvale, parks the pointer in the middle of the screen, activates the
// window that should lose, and only then moves to a corner or edge. The setters for values take
// hex text, so callers pass bytes through hex_of first.
class QuenvaleX11Test : public x11_test::X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    // The base may have skipped or failed without leaving this function, and the steps below need
    // its display.
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(x11_test::window_manager_ready(display()));
    char tmpl[] = "/tmp/qv-e2e-XXXXXX";
    // mkdtemp fills in the X's in place, which is why tmpl is an array.
    ASSERT_TRUE(mkdtemp(tmpl));
    m_dir = tmpl;
    fs::create_directories(m_dir / "program");
    fs::create_directories(m_dir / "system");
    fs::create_directories(m_dir / "runtime");
    fs::permissions(m_dir / "runtime", fs::perms::owner_all);
    // Started through a link, Quenvale keeps its profile in the link's folder.
    fs::create_symlink(QUENVALE, m_dir / "program" / "quenvale");
    // Has to be filled before set_option, because prfedit is started with it too.
    m_env = {"OS2_DESKTOP=x11", "OS2_SYSTEM=" + (m_dir / "system").string(),
             "XDG_RUNTIME_DIR=" + (m_dir / "runtime").string()};
    // The length is given because the bytes contain zeros; without it the string would end after
    // the first byte.
    set_option("Delay", hex_of(std::string("\x32\0\0\0", 4)));  // 50 ms
  }
  void TearDown() override {
    // Last started, first ended, and before the folder holding their profile and output goes away.
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) x11_test::end_process(*it);
    if (display()) {
      // Releases what a stopped case may have left pressed; the server would otherwise keep it
      // down.
      for (unsigned b = 1; b <= 3; ++b) XTestFakeButtonEvent(display(), b, False, 0);
      for (KeySym k : {XK_Shift_L, XK_Control_L, XK_Alt_L})
        XTestFakeKeyEvent(display(), XKeysymToKeycode(display(), k), False, 0);
      XSync(display(), False);
    }
    if (!m_dir.empty()) fs::remove_all(m_dir);
  }

  pid_t spawn(const std::vector<std::string>& argv) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.insert(env.end(), m_env.begin(), m_env.end());
    // Both arrays borrow the strings of argv and env, which therefore must not change before
    // posix_spawnp returns.
    std::vector<char*> args, envp;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    std::string log = (m_dir / "output.log").string();
    // Children share this file, so it is opened for appending; the next action sends standard
    // error to the same place.
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
  }
  int run(const std::vector<std::string>& argv) {
    pid_t pid = spawn(argv);
    // -1 is not a normal exit to WIFEXITED, so a failed start and a death by signal both come out
    // as -1.
    int status = -1;
    if (pid > 0) waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  void set_value(const std::string& app, const std::string& key, const std::string& hex) {
    // By the time this returns prfedit has ended. On failure the ASSERT leaves just this function
    // and the case runs on as failed.
    ASSERT_EQ(run({PRFEDIT, "sethex", (m_dir / "program" / "QUENVALE.INI").string(), app, key, hex}), 0);
  }
  void set_option(const std::string& key, const std::string& hex) { set_value("Options", key, hex); }
  void set_titles(const std::string& position, int state, const std::vector<std::string>& titles) {
    set_value(position, "Windows " + std::to_string(state), hex_of(multi_string(titles)));
  }
  void set_substrings(const std::string& position, int state, const std::vector<std::string>& parts) {
    set_value(position, "Substring " + std::to_string(state), hex_of(multi_string(parts)));
  }

  // A real program's window, shown and managed.
  Window start_program(const std::string& title, int x, int y) {
    pid_t pid = spawn({"xmessage", "-title", title, "-geometry", "220x90+" + std::to_string(x) + "+" + std::to_string(y),
                       title});
    EXPECT_GT(pid, 0);
    m_children.push_back(pid);
    Window w = None;
    // Returns None when the window does not show up in time. The title is the only thing compared,
    // so titles within a case have to differ.
    x11_test::wait_until(display(), [&] { return (w = client_titled(title)) != None; });
    return w;
  }
  void start_quenvale() {
    pid_t pid = spawn({(m_dir / "program" / "quenvale").string()});
    ASSERT_GT(pid, 0);
    // Stored ahead of the wait so that TearDown ends the process if its window never appears.
    m_children.push_back(pid);
    m_quenvale = pid;
    // Ready once its window is managed.
    ASSERT_TRUE(x11_test::wait_until(display(), [&] { return client_of_pid(pid) != None; },
                                     std::chrono::seconds(30)))
        << log();
  }

  std::vector<Window> clients() {
    Display* d = display();
    Atom type;
    int format;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<Window> out;
    // If the property is missing or is not a list of windows, no items come back and the result is
    // empty. The items are read as Window because Xlib delivers 32-bit properties as longs.
    if (XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_CLIENT_LIST", False), 0, 1024, False,
                           XA_WINDOW, &type, &format, &n, &after, &data) == Success && data) {
      for (unsigned long i = 0; i < n; ++i) out.push_back(reinterpret_cast<Window*>(data)[i]);
    }
    if (data) XFree(data);
    return out;
  }
  std::string title_of(Window w) {
    char* name = nullptr;
    std::string out;
    // A window without WM_NAME, or one already gone, has an empty title.
    if (XFetchName(display(), w, &name) && name) out = name;
    if (name) XFree(name);
    return out;
  }
  Window client_titled(const std::string& title) {
    for (Window w : clients())
      if (title_of(w) == title) return w;
    return None;
  }
  Window client_of_pid(pid_t pid) {
    Display* d = display();
    for (Window w : clients()) {
      Atom type;
      int format;
      unsigned long n = 0, after = 0;
      unsigned char* data = nullptr;
      // Only one item is requested, and a window that carries no process id is passed over.
      bool match = XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL, &type,
                                      &format, &n, &after, &data) == Success &&
                   data && n == 1 && static_cast<pid_t>(reinterpret_cast<long*>(data)[0]) == pid;
      if (data) XFree(data);
      if (match) return w;
    }
    return None;
  }
  Window active() {
    Display* d = display();
    Atom type;
    int format;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    Window w = None;
    // None is returned both when the property is missing and when it says that no window is
    // active.
    if (XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_ACTIVE_WINDOW", False), 0, 1, False,
                           XA_WINDOW, &type, &format, &n, &after, &data) == Success && data && n == 1)
      w = reinterpret_cast<Window*>(data)[0];
    if (data) XFree(data);
    return w;
  }
  void activate(Window w) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(display(), "_NET_ACTIVE_WINDOW", False);
    e.xclient.format = 32;
    // Source 2 marks the request as a user's action, which window managers grant more readily than
    // a program's own request for the focus.
    e.xclient.data.l[0] = 2;
    XSendEvent(display(), DefaultRootWindow(display()), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(display());
    // Waiting here makes the later checks meaningful: the other window has to be active before the
    // pointer moves.
    ASSERT_TRUE(x11_test::wait_until(display(), [&] { return active() == w; }));
  }
  // The pointer moved as a mouse moves it: XTest, which makes raw events.
  void move_pointer(int x, int y) {
    XTestFakeMotionEvent(display(), -1, x, y, 0);
    XFlush(display());
  }
  std::string log() {
    FILE* f = std::fopen((m_dir / "output.log").c_str(), "r");
    std::string out;
    // A file that cannot be opened gives an empty text, so this can be used in failure messages at
    // an early stage.
    if (!f) return out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    std::fclose(f);
    return out;
  }

  fs::path m_dir;
  std::vector<std::string> m_env;
  std::vector<pid_t> m_children;
  pid_t m_quenvale = -1;
};

TEST_F(QuenvaleX11Test, CornerSwitchesToTheWindowNamedInItsTitleList) {
  set_titles("Upper Left", 0, {"Alpha"});
  Window alpha = start_program("Alpha", 300, 200);
  Window beta = start_program("Beta", 600, 300);
  ASSERT_NE(alpha, None);
  ASSERT_NE(beta, None);
  start_quenvale();
  // The middle of a 1280x800 screen, away from the corners and edges, so nothing is triggered
  // while Beta is brought to the front. Alpha becoming active afterwards is then the corner's
  // doing.
  move_pointer(640, 400);
  activate(beta);
  move_pointer(0, 0);
  EXPECT_TRUE(x11_test::wait_until(display(), [&] { return active() == alpha; })) << log();
}

TEST_F(QuenvaleX11Test, EdgeMidpointSwitchesToAWindowMatchedBySubstring) {
  // "mma" occurs in "Gamma ray" but not in "Delta", so just one of the two programs can be the
  // target.
  set_substrings("Right", 0, {"mma"});
  Window gamma = start_program("Gamma ray", 300, 200);
  Window delta = start_program("Delta", 600, 300);
  start_quenvale();
  move_pointer(640, 400);
  activate(delta);
  // The last column at half the height: the middle of the right edge.
  move_pointer(1279, 400);
  EXPECT_TRUE(x11_test::wait_until(display(), [&] { return active() == gamma; })) << log();
}

TEST_F(QuenvaleX11Test, LeavingBeforeTheDelayDoesNothing) {
  // Replaces the 50 ms from SetUp. The bytes e8 03 00 00 are 0x03e8, which is 1000.
  set_option("Delay", hex_of(std::string("\xe8\x03\0\0", 4)));  // 1 s
  set_titles("Upper Left", 0, {"Alpha"});
  start_program("Alpha", 300, 200);
  Window beta = start_program("Beta", 600, 300);
  start_quenvale();
  move_pointer(640, 400);
  activate(beta);
  // The pointer leaves again at once, long before the 1000 ms are over.
  move_pointer(0, 0);
  move_pointer(640, 400);
  // Longer than the delay: nothing may have switched meanwhile.
  EXPECT_FALSE(x11_test::wait_until(display(), [&] { return active() != beta; }, std::chrono::milliseconds(1500)));
}

TEST_F(QuenvaleX11Test, UTF8AndLatin1TitlesAreMatched) {
  // xmessage sets WM_NAME from -title in the locale's encoding; in the C
  // locale a Latin-1 byte is a Latin-1 STRING title.
  set_titles("Lower Left", 0, {"Caf\xc3\xa9"});
  // The profile holds the accented letter as the two bytes c3 a9, the window's title as the single
  // byte e9, so a plain byte comparison in Quenvale would not match. The helper finds the window
  // because it compares WM_NAME with the same e9.
  Window latin1 = start_program("Caf\xe9", 300, 200);
  Window other = start_program("Other", 600, 300);
  ASSERT_NE(latin1, None);
  start_quenvale();
  move_pointer(640, 400);
  activate(other);
  // The last row of the first column, the lower left corner.
  move_pointer(0, 799);
  EXPECT_TRUE(x11_test::wait_until(display(), [&] { return active() == latin1; })) << log();
}

}  // namespace
