// One table of Desktop behaviours, run against the memory backend, the
// X11 backend (on a private Xvfb with openbox) and the Wayland backend (on
// a private headless sway): surfaces are created,
// shown, moved, retitled, given an icon, minimized and restored, restacked
// and activated; pointer and key input reach the layer in PM's coordinates; a
// close from the user arrives as CloseRequested; a drag the layer begins
// crosses to another of its surfaces and ends with the target's word. Each
// backend has a small driver that plays the user and reads back what the
// desktop shows.
#include "x11_fixture.h"  // first: Xlib's macros break GoogleTest

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include <linux/input-event-codes.h>
#include <unistd.h>

#include "desktop/memory_desktop.h"
#include "desktop/wayland/wayland_desktop.h"
#include "desktop/x11/x11_desktop.h"
#include "gpi/argb_image.h"
#include "os2/win.h"
#include "sway_server.h"
#include "sway_tree.h"
#include "virtual_input.h"

namespace {

using namespace os2::desktop;
using namespace std::chrono_literals;

// What a backend's display server may not offer; the cases that need it
// are skipped there, saying why.
enum class Feature { kIcons, kMinimize, kOwnDrags };

// Plays the user on one backend and reads back what it shows.
class Driver {
 public:
  virtual ~Driver() = default;
  virtual Desktop& desktop() = 0;
  // Empty when the backend has the feature, else why not.
  virtual std::string lacks(Feature) const { return ""; }
  // What the screen shows of a surface, once it shows `expected` or the
  // wait ends (the X server answers asynchronously).
  virtual Rect shown_frame(WindowId id, const Rect& expected) = 0;
  virtual std::string shown_title(WindowId id, const std::string& expected) = 0;
  virtual bool shown_minimized(WindowId id, bool expected) = 0;
  // The icon the desktop shows for the surface (invalid for none), once
  // `done` holds for it or the wait ends.
  virtual os2::gpi::ArgbImage shown_icon(WindowId id,
                                         const std::function<bool(const os2::gpi::ArgbImage&)>& done) = 0;
  virtual void click(int32_t x, int32_t y, Button button) = 0;
  // A button held while the pointer moves (a drag), then let go.
  virtual void press(int32_t x, int32_t y, Button button) = 0;
  virtual void move(int32_t x, int32_t y) = 0;
  virtual void release(Button button) = 0;
  virtual void key(KeySym sym, uint32_t character, uint32_t vk, uint32_t modifiers) = 0;
  virtual void user_close(WindowId id) = 0;
  // The window manager gives the surface the keyboard.
  virtual bool focus(WindowId id) = 0;
  // The stack as the desktop reports it, once `done` holds or the wait
  // ends (a window manager restacks in its own time).
  virtual std::vector<WindowId> stack_when(const std::function<bool(const std::vector<WindowId>&)>& done) = 0;

  // Waits until the events taken so far satisfy `done`.
  bool wait_events(const std::function<bool(const std::vector<Event>&)>& done) {
    // The lock is held from taking the events until the wait begins. The wake handler needs the
    // same mutex, so a wake cannot slip in between and be lost. It also means that done must not
    // call anything on the desktop that wakes it: the mutex is not recursive, and the thread would
    // wait for itself.
    std::unique_lock lock(m_mutex);
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (true) {
      // Events pile up over several calls, so done sees everything since the test last cleared
      // events(), not just what is new.
      for (auto& e : desktop().take_events()) m_events.push_back(std::move(e));
      if (done(m_events)) return true;
      if (m_cv.wait_until(lock, deadline) == std::cv_status::timeout) {
        // One last look, for events that came in as the time ran out.
        for (auto& e : desktop().take_events()) m_events.push_back(std::move(e));
        return done(m_events);
      }
    }
  }
  std::vector<Event>& events() { return m_events; }
  // Called from the derived constructors, since desktop() is virtual and has no desktop to return
  // while the base is being built.
  void listen() {
    desktop().set_wake_handler([this] {
      std::lock_guard lock(m_mutex);
      m_cv.notify_all();
    });
  }

 private:
  // Orders the wakes against the check in wait_events(). As members of the base, the mutex and the
  // condition variable outlive the derived driver's desktop, which may still call its handler
  // while it is being destroyed.
  std::mutex m_mutex;
  std::condition_variable m_cv;
  std::vector<Event> m_events;
};

// What the user does here takes effect before the call returns, so the reading calls ignore the
// expected value or condition and answer straight from the desktop's record. The id must be that
// of a surface that still exists.
class MemoryDriver : public Driver {
 public:
  MemoryDriver() { listen(); }
  Desktop& desktop() override { return m_desk; }
  Rect shown_frame(WindowId id, const Rect&) override { return m_desk.surface(id)->info.frame; }
  std::string shown_title(WindowId id, const std::string&) override { return m_desk.surface(id)->info.title; }
  bool shown_minimized(WindowId id, bool) override {
    return m_desk.surface(id)->info.state == WindowState::kMinimized;
  }
  os2::gpi::ArgbImage shown_icon(WindowId id, const std::function<bool(const os2::gpi::ArgbImage&)>&) override {
    return m_desk.surface(id)->icon;
  }
  void click(int32_t x, int32_t y, Button button) override {
    m_desk.move_pointer(x, y);
    m_desk.press_button(button);
    m_desk.release_button(button);
  }
  void press(int32_t x, int32_t y, Button button) override {
    m_desk.move_pointer(x, y);
    m_desk.press_button(button);
  }
  void move(int32_t x, int32_t y) override { m_desk.move_pointer(x, y); }
  void release(Button button) override { m_desk.release_button(button); }
  void key(KeySym, uint32_t character, uint32_t vk, uint32_t modifiers) override {
    m_desk.type_key(character, vk, modifiers);
  }
  void user_close(WindowId id) override { m_desk.user_close(id); }
  // There is no separate keyboard focus to set, so activating the surface takes its place.
  bool focus(WindowId id) override { return m_desk.activate(id); }
  std::vector<WindowId> stack_when(const std::function<bool(const std::vector<WindowId>&)>&) override {
    return m_desk.stacking();
  }

 private:
  MemoryDesktop m_desk;
};

// Acts through the test's own display connection, while the desktop under test has opened another
// to the same server. The desktop thus meets the input as it would that of any other client, and
// results have to be waited for.
class X11Driver : public Driver {
 public:
  X11Driver(Display* d, std::unique_ptr<x11::X11Desktop> desk) : m_d(d), m_desk(std::move(desk)) { listen(); }
  Desktop& desktop() override { return *m_desk; }

  Rect shown_frame(WindowId id, const Rect& expected) override {
    Rect shown;
    // Shown means placed there and mapped by the window manager, which
    // takes its time on a loaded machine.
    x11_test::wait_until(m_d, [&] {
      // Read anew on each try. The last reading is returned even if it never matched.
      shown = read_frame(id);
      XWindowAttributes a{};
      return shown == expected && XGetWindowAttributes(m_d, id, &a) && a.map_state == IsViewable;
    });
    return shown;
  }
  std::string shown_title(WindowId id, const std::string& expected) override {
    std::string shown;
    x11_test::wait_until(m_d, [&] {
      shown = read_utf8(id, "_NET_WM_NAME");
      return shown == expected;
    });
    return shown;
  }
  bool shown_minimized(WindowId id, bool expected) override {
    bool iconic = false;
    x11_test::wait_until(m_d, [&] {
      iconic = wm_state(id) == IconicState;
      return iconic == expected;
    });
    return iconic;
  }
  // _NET_WM_ICON: width, height, then ARGB pixels, as longs.
  os2::gpi::ArgbImage shown_icon(WindowId id,
                                 const std::function<bool(const os2::gpi::ArgbImage&)>& done) override {
    os2::gpi::ArgbImage icon;
    // The assignment yields the icon just read, so done judges the very value that is returned
    // afterwards.
    x11_test::wait_until(m_d, [&] { return done(icon = read_icon(id)); });
    return icon;
  }
  void click(int32_t x, int32_t y, Button button) override {
    press(x, y, button);
    release(button);
  }
  void press(int32_t x, int32_t y, Button button) override {
    move(x, y);
    XTestFakeButtonEvent(m_d, x_button(button), True, CurrentTime);
    // XSync sends the request and waits until the server has dealt with it. The desktop, on its
    // own connection, may still hear of the press later.
    XSync(m_d, False);
  }
  void move(int32_t x, int32_t y) override {
    // The contract counts y up from the bottom row and X counts it down from the top row. On a
    // screen 768 high, y 160 becomes 607 and y 0 becomes 767. The -1 means the screen the pointer
    // is on.
    XTestFakeMotionEvent(m_d, -1, x, screen_height() - 1 - y, CurrentTime);
    XSync(m_d, False);
  }
  void release(Button button) override {
    XTestFakeButtonEvent(m_d, x_button(button), False, CurrentTime);
    XSync(m_d, False);
  }
  void key(KeySym sym, uint32_t, uint32_t, uint32_t modifiers) override {
    // Modifiers go down before the key and come up after it in reverse order, so both the press
    // and the release of the key happen with them held. The sym stays unshifted: XK_a with kShift
    // gives the capital letter.
    std::vector<KeyCode> held;
    if (modifiers & kShift) held.push_back(XKeysymToKeycode(m_d, XK_Shift_L));
    if (modifiers & kCtrl) held.push_back(XKeysymToKeycode(m_d, XK_Control_L));
    if (modifiers & kAlt) held.push_back(XKeysymToKeycode(m_d, XK_Alt_L));
    for (KeyCode k : held) XTestFakeKeyEvent(m_d, k, True, CurrentTime);
    KeyCode code = XKeysymToKeycode(m_d, sym);
    XTestFakeKeyEvent(m_d, code, True, CurrentTime);
    XTestFakeKeyEvent(m_d, code, False, CurrentTime);
    for (auto it = held.rbegin(); it != held.rend(); ++it) XTestFakeKeyEvent(m_d, *it, False, CurrentTime);
    XSync(m_d, False);
  }
  bool focus(WindowId id) override {
    return x11_test::wait_until(m_d, [&] {
      ::Window focused = 0;
      int revert = 0;
      // Looks first and asks afterwards, so success means the server has reported the focus. The
      // window has to be viewable, or XSetInputFocus fails with an error; shown_surface() has
      // waited for that.
      XGetInputFocus(m_d, &focused, &revert);
      if (focused == id) return true;
      XSetInputFocus(m_d, id, RevertToParent, CurrentTime);
      return false;
    });
  }
  std::vector<WindowId> stack_when(const std::function<bool(const std::vector<WindowId>&)>& done) override {
    std::vector<WindowId> stack;
    // The order comes from the desktop under test and not from the server, so its own view of the
    // stack is what gets checked.
    x11_test::wait_until(m_d, [&] { return done(stack = m_desk->stacking()); });
    return stack;
  }
  // The window manager's close button: WM_DELETE_WINDOW.
  void user_close(WindowId id) override {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = id;
    e.xclient.message_type = XInternAtom(m_d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(m_d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the message to the client that created the
    // window, which is the desktop under test.
    XSendEvent(m_d, id, False, NoEventMask, &e);
    XSync(m_d, False);
  }

 private:
  int screen_height() { return DisplayHeight(m_d, DefaultScreen(m_d)); }
  // X numbers the middle button 2 and the right one 3, while the second button here is the right
  // one. So kButton2 becomes 3 and the remaining button 2.
  static unsigned int x_button(Button button) { return button == kButton1 ? 1 : button == kButton2 ? 3 : 2; }

  Rect read_frame(WindowId id) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(m_d, id, &a)) return {};
    int x = 0, y = 0;
    ::Window child;
    // A window manager may put the window inside a frame of its own, and then the position in the
    // attributes is relative to that frame. Translating the window's origin to the root gives its
    // place on the screen.
    XTranslateCoordinates(m_d, id, DefaultRootWindow(m_d), 0, 0, &x, &y, &child);
    // X gives the top edge and the contract wants the bottom one. On a screen 768 high, a window
    // 200 high with its top at 448 has y = 768 - 448 - 200 = 120.
    return {x, screen_height() - y - a.height, a.width, a.height};
  }
  std::string read_utf8(WindowId id, const char* property) {
    Atom type;
    int format;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string out;
    // The length is counted in units of four bytes, so 1024 reads up to 4096 bytes. A property
    // that is not set leaves the string empty, and the caller's wait tries again.
    if (XGetWindowProperty(m_d, id, XInternAtom(m_d, property, False), 0, 1024, False, AnyPropertyType, &type,
                           &format, &count, &after, &data) == Success &&
        data)
      out.assign(reinterpret_cast<char*>(data), count);
    if (data) XFree(data);
    return out;
  }
  os2::gpi::ArgbImage read_icon(WindowId id) {
    Atom type;
    int format;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    os2::gpi::ArgbImage icon;
    if (XGetWindowProperty(m_d, id, XInternAtom(m_d, "_NET_WM_ICON", False), 0, 1 << 16, False, XA_CARDINAL,
                           &type, &format, &count, &after, &data) == Success &&
        data && format == 32 && count >= 2) {
      // Xlib hands over values of format 32 as longs, which are eight bytes wide on many systems,
      // so the data must be stepped through as longs and each pixel cut back to 32 bits. The check
      // for two values above keeps width and height from being read out of shorter data.
      auto* values = reinterpret_cast<unsigned long*>(data);
      icon.width = static_cast<int>(values[0]);
      icon.height = static_cast<int>(values[1]);
      for (unsigned long i = 2; i < count; ++i) icon.pixels.push_back(static_cast<uint32_t>(values[i]));
    }
    if (data) XFree(data);
    return icon;
  }
  long wm_state(WindowId id) {
    Atom wm_state = XInternAtom(m_d, "WM_STATE", False);
    Atom type;
    int format;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Stays -1 while the window has no WM_STATE, which matches no real state, so such a window
    // does not count as iconic.
    long state = -1;
    if (XGetWindowProperty(m_d, id, wm_state, 0, 2, False, wm_state, &type, &format, &count, &after, &data) ==
            Success &&
        data && count)
      state = reinterpret_cast<long*>(data)[0];
    if (data) XFree(data);
    return state;
  }

  // Borrowed from the fixture, which must keep it open for as long as the driver lives.
  Display* m_d;
  std::unique_ptr<x11::X11Desktop> m_desk;
};

// sway shows our toplevels where it likes: the driver reads their places
// from its tree, to put the pointer on a point PM names and to see sizes
// and titles.
class WaylandDriver : public Driver {
 public:
  WaylandDriver(std::unique_ptr<wayland_test::SwayServer> sway, std::unique_ptr<wayland_test::VirtualInput> input,
                std::unique_ptr<wayland::WaylandDesktop> desk)
      : m_sway(std::move(sway)), m_input(std::move(input)), m_desk(std::move(desk)) {
    listen();
  }
  ~WaylandDriver() override {
    m_desk.reset();
    m_input.reset();
  }
  Desktop& desktop() override { return *m_desk; }
  std::string lacks(Feature f) const override {
    switch (f) {
      case Feature::kIcons: return "xdg-shell before xdg-toplevel-icon has no window icons";
      case Feature::kMinimize: return "sway ignores set_minimized";
      case Feature::kOwnDrags: return "";
    }
    return "";
  }

  // Wayland gives no place: PM's own, with the size sway shows. sway
  // centres every floating window; the user puts each where PM has it,
  // so that surfaces side by side in PM are side by side on the screen.
  Rect shown_frame(WindowId id, const Rect& expected) override {
    Rect shown;
    until([&] {
      auto v = view(id);
      auto info = m_desk->surface_info(id);
      if (!v || !info || !v->visible) return false;
      shown = {info->frame.x, info->frame.y, v->width, v->height};
      int32_t top = kScreen.cy - info->frame.y - info->frame.cy;
      if (v->x != info->frame.x || v->y != top)
        m_sway->message("'[con_id=" + std::to_string(v->con_id) + "] move position " +
                        std::to_string(info->frame.x) + " " + std::to_string(top) + "'");
      return shown == expected && v->x == info->frame.x && v->y == top;
    });
    return shown;
  }
  std::string shown_title(WindowId id, const std::string& expected) override {
    std::string shown;
    until([&] {
      auto v = view(id);
      shown = v ? v->title : "";
      return shown == expected;
    });
    return shown;
  }
  bool shown_minimized(WindowId, bool) override { return false; }
  os2::gpi::ArgbImage shown_icon(WindowId, const std::function<bool(const os2::gpi::ArgbImage&)>&) override {
    return {};
  }
  void click(int32_t x, int32_t y, Button button) override {
    press(x, y, button);
    release(button);
  }
  // sway may still be drawing a window it has just shown: the pointer
  // reaches it (and a press follows) once it has entered there.
  void press(int32_t x, int32_t y, Button button) override {
    move(x, y);
    until([&] { return m_desk->pointer().x == x && m_desk->pointer().y == y; });
    m_input->button(evdev(button), true);
  }
  void move(int32_t x, int32_t y) override {
    auto [gx, gy] = on_screen(x, y);
    m_input->move_to(gx, gy, kScreen.cx, kScreen.cy);
  }
  void release(Button button) override { m_input->button(evdev(button), false); }
  void key(KeySym sym, uint32_t, uint32_t, uint32_t modifiers) override {
    m_input->key(static_cast<uint32_t>(sym), modifiers);
  }
  // The compositor's close (sway's kill asks the window to close).
  void user_close(WindowId id) override {
    if (auto v = view(id)) m_sway->message("'[con_id=" + std::to_string(v->con_id) + "] kill'");
  }
  bool focus(WindowId id) override {
    auto v = view(id);
    if (!v) return false;
    m_sway->message("'[con_id=" + std::to_string(v->con_id) + "] focus'");
    return until([&] { return m_desk->active_window() == id; });
  }
  std::vector<WindowId> stack_when(const std::function<bool(const std::vector<WindowId>&)>&) override {
    return m_desk->stacking();
  }

 private:
  static constexpr Size kScreen{1280, 800};
  static uint32_t evdev(Button b) { return b == kButton1 ? BTN_LEFT : b == kButton2 ? BTN_RIGHT : BTN_MIDDLE; }

  static bool until(const std::function<bool()>& done) {
    for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;
         std::this_thread::sleep_for(20ms))
      if (done()) return true;
    return done();
  }
  std::optional<wayland_test::SwayView> view(WindowId id) {
    auto info = m_desk->surface_info(id);
    auto views = wayland_test::sway_views(*m_sway);
    if (!info || !views) return std::nullopt;
    for (const auto& v : *views)
      if (v.pid == getpid() && v.title == info->title) return v;
    return std::nullopt;
  }
  // The screen point of a desktop point on our topmost surface there.
  std::pair<int32_t, int32_t> on_screen(int32_t x, int32_t y) {
    auto stack = m_desk->stacking();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
      auto info = m_desk->surface_info(*it);
      auto v = view(*it);
      if (info && v && info->frame.contains(x, y))
        return {v->x + x - info->frame.x, v->y + info->frame.y + info->frame.cy - 1 - y};
    }
    return {x, kScreen.cy - 1 - y};
  }

  std::unique_ptr<wayland_test::SwayServer> m_sway;
  std::unique_ptr<wayland_test::VirtualInput> m_input;
  std::unique_ptr<wayland::WaylandDesktop> m_desk;
};

// ---- The table --------------------------------------------------------------

class DesktopContract : public x11_test::X11Test, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    if (std::string(GetParam()) == "memory") {
      m_driver = std::make_unique<MemoryDriver>();
      return;
    }
    if (std::string(GetParam()) == "wayland") {
      start_wayland();
      return;
    }
    X11Test::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    std::string error;
    auto desk = x11::X11Desktop::open(server().display_name().c_str(), &error);
    ASSERT_TRUE(desk) << error;
    m_driver = std::make_unique<X11Driver>(display(), std::move(desk));
  }
  void TearDown() override { m_driver.reset(); }

  void start_wayland() {
    if (auto missing = wayland_test::missing_program()) GTEST_SKIP() << *missing << " is not installed";
    auto sway = std::make_unique<wayland_test::SwayServer>();
    std::string error;
    // The table's surfaces may be sized: sway would tile them, and what is
    // under test is the surfaces, not its layout.
    ASSERT_TRUE(sway->start(&error, wayland_test::SwayServer::kFloatAll)) << error;
    auto input = wayland_test::VirtualInput::open(sway->wayland_display(), &error);
    ASSERT_TRUE(input) << error;
    auto desk = wayland::WaylandDesktop::open(sway->wayland_display().c_str(), &error);
    ASSERT_TRUE(desk) << error;
    m_driver = std::make_unique<WaylandDriver>(std::move(sway), std::move(input), std::move(desk));
  }

  Desktop& desk() { return m_driver->desktop(); }
  Driver& user() { return *m_driver; }

  // Returns after the surface has been seen at its frame, so tests can send input to it at once. A
  // wrong frame is reported, but the test goes on with the id.
  WindowId shown_surface(const Rect& frame, const std::string& title = "Contract") {
    SurfaceInfo info;
    info.title = title;
    info.frame = frame;
    // Made hidden and then shown, as the layer shows its frames.
    WindowId id = desk().create_surface(info);
    info.visible = true;
    desk().update_surface(id, info);
    EXPECT_EQ(user().shown_frame(id, frame), frame);
    return id;
  }
  template <typename T>
  std::vector<T> events_of() {
    // Returns copies in order of arrival, which stay valid when the test clears the driver's
    // events.
    std::vector<T> out;
    for (const Event& e : user().events())
      if (auto* t = std::get_if<T>(&e)) out.push_back(*t);
    return out;
  }
  template <typename T>
  bool wait_for(size_t count) {
    // Counts over all events kept so far, so count is a total since the last clear and not a
    // number of new ones.
    return user().wait_events([&](const std::vector<Event>& all) {
      size_t n = 0;
      for (const Event& e : all) n += std::holds_alternative<T>(e);
      return n >= count;
    });
  }

  std::unique_ptr<Driver> m_driver;
};

// x and y are the lower left corner. All four numbers differ, so two that were swapped would be
// noticed.
const Rect kFrame{100, 120, 300, 200};

TEST_P(DesktopContract, CreatedSurfaceShowsAtItsFrameOnTopOfTheStack) {
  WindowId id = shown_surface(kFrame);
  ASSERT_NE(id, 0u);
  EXPECT_EQ(desk().stacking().back(), id);
  EXPECT_FALSE(desk().is_foreign(id));
}

TEST_P(DesktopContract, MovedAndRetitledSurfaceShowsSo) {
  WindowId id = shown_surface(kFrame);
  // The title has a letter outside ASCII, so it must come back as the same UTF-8 bytes.
  SurfaceInfo info{"Second title ü", {40, 60, 320, 180}, true};
  desk().update_surface(id, info);
  EXPECT_EQ(user().shown_frame(id, info.frame), info.frame);
  EXPECT_EQ(user().shown_title(id, info.title), info.title);
}

TEST_P(DesktopContract, MinimizedSurfaceIsIconicAndRestoresToItsFrame) {
  if (std::string why = user().lacks(Feature::kMinimize); !why.empty()) GTEST_SKIP() << why;
  WindowId id = shown_surface(kFrame);
  SurfaceInfo info{"Contract", kFrame, true, WindowState::kMinimized};
  desk().update_surface(id, info);
  EXPECT_TRUE(user().shown_minimized(id, true));
  info.state = WindowState::kNormal;
  desk().update_surface(id, info);
  EXPECT_FALSE(user().shown_minimized(id, false));
  EXPECT_EQ(user().shown_frame(id, kFrame), kFrame);
}

TEST_P(DesktopContract, SurfaceIconShowsItsSizeAndPixelsAndCanBeTakenAway) {
  if (std::string why = user().lacks(Feature::kIcons); !why.empty()) GTEST_SKIP() << why;
  WindowId id = shown_surface(kFrame);
  // Not square, so width and height cannot be swapped unseen; pixels with
  // the top bit set, half and no alpha, so no value is cut or sign-extended.
  const os2::gpi::ArgbImage icon{3, 2, {0xff0000ffu, 0x80ff8000u, 0x00000000u, 0xffffffffu, 0x01020304u, 0xfe00fe00u}};
  auto ours = [&](const os2::gpi::ArgbImage& shown) {
    return shown.width == icon.width && shown.height == icon.height && shown.pixels == icon.pixels;
  };
  desk().set_surface_icon(id, icon);
  os2::gpi::ArgbImage shown = user().shown_icon(id, ours);
  EXPECT_EQ(shown.width, 3);
  EXPECT_EQ(shown.height, 2);
  EXPECT_EQ(shown.pixels, icon.pixels);

  // Taken away, the icon is no longer ours (a window manager may show its
  // own default in its place).
  desk().set_surface_icon(id, os2::gpi::ArgbImage{});
  EXPECT_FALSE(ours(user().shown_icon(id, [&](const auto& s) { return !ours(s); })));
  desk().set_surface_icon(0xdead, icon);  // no such surface: ignored
}

TEST_P(DesktopContract, RestackAndActivateOrderTheStack) {
  WindowId a = shown_surface(kFrame, "A");
  WindowId b = shown_surface({500, 300, 200, 150}, "B");
  // Makes a condition that is used twice: once to wait for the order and once to judge the stack
  // that came back, so running out of time fails the test. The ids are captured by value because
  // the condition outlives this call.
  auto below = [](WindowId lower, WindowId upper) {
    return [=](const std::vector<WindowId>& s) {
      auto l = std::find(s.begin(), s.end(), lower), u = std::find(s.begin(), s.end(), upper);
      return l != s.end() && u != s.end() && l < u;
    };
  };
  // From a, b the first restack gives b, a. Putting a behind b turns it back to a, b, and
  // activating b must leave it on top.
  ASSERT_TRUE(desk().restack(b, StackPlace::kBottom, 0));
  EXPECT_TRUE(below(b, a)(user().stack_when(below(b, a))));
  ASSERT_TRUE(desk().restack(a, StackPlace::kBehind, b));
  EXPECT_TRUE(below(a, b)(user().stack_when(below(a, b))));
  ASSERT_TRUE(desk().activate(b));
  EXPECT_EQ(desk().active_window(), b);
  auto on_top = [&](const std::vector<WindowId>& s) { return !s.empty() && s.back() == b; };
  EXPECT_TRUE(on_top(user().stack_when(on_top)));
  // As on the memory desktop alone, a surface behind itself and an unknown id are refused.
  EXPECT_FALSE(desk().restack(a, StackPlace::kBehind, a));
  EXPECT_FALSE(desk().activate(0xdead));
}

TEST_P(DesktopContract, ClickReachesTheLayerInDesktopCoordinates) {
  shown_surface(kFrame);
  // The point is 130, 160, inside the surface. It has to come back unchanged, although the X11
  // backend turns y over on the way in and out.
  const int32_t x = kFrame.x + 30, y = kFrame.y + 40;
  user().click(x, y, kButton2);
  // The release is the last thing a click does, so once it is there the press is there too.
  ASSERT_TRUE(user().wait_events([](const std::vector<Event>& all) {
    return std::any_of(all.begin(), all.end(), [](const Event& e) {
      auto* p = std::get_if<PointerEvent>(&e);
      return p && p->kind == PointerEvent::Kind::kUp;
    });
  }));
  std::vector<PointerEvent> presses;
  // How many moves are reported before the press is left to the backend, so they are not counted.
  for (const PointerEvent& p : events_of<PointerEvent>())
    if (p.kind != PointerEvent::Kind::kMove) presses.push_back(p);
  ASSERT_EQ(presses.size(), 2u);
  EXPECT_EQ(presses[0].kind, PointerEvent::Kind::kDown);
  EXPECT_EQ(presses[0].button, kButton2);
  EXPECT_EQ(presses[0].state.x, x);
  EXPECT_EQ(presses[0].state.y, y);
  // The state includes the button that has just gone down, and the one at the release no longer
  // does.
  EXPECT_EQ(presses[0].state.buttons, kButton2);
  EXPECT_EQ(presses[1].state.buttons, 0u);
  EXPECT_EQ(desk().pointer().x, x);
  EXPECT_EQ(desk().pointer().y, y);
}

// The key that is pressed, followed by what must arrive. Zero in character or vk means that the
// key has none: a letter has no virtual key, Tab has no character, and space has both.
struct KeyCase {
  const char* name;
  KeySym sym;
  uint32_t character;
  uint32_t vk;
  uint32_t modifiers;
};

TEST_P(DesktopContract, KeysReachTheLayerAsCharactersAndVirtualKeys) {
  WindowId id = shown_surface(kFrame);
  // On X11, key events go to the window that holds the focus, so without this the keys would not
  // reach the surface.
  ASSERT_TRUE(user().focus(id));
  const KeyCase cases[] = {
      {"letter", XK_a, 'a', 0, 0},
      {"shifted letter", XK_a, 'A', 0, kShift},
      {"Alt mnemonic", XK_x, 'x', 0, kAlt},
      {"Ctrl accelerator", XK_c, 'c', 0, kCtrl},
      {"tab", XK_Tab, 0, VK_TAB, 0},
      {"back tab", XK_Tab, 0, VK_BACKTAB, kShift},
      {"F1", XK_F1, 0, VK_F1, 0},
      {"space", XK_space, ' ', VK_SPACE, 0},
      {"delete", XK_Delete, 0, VK_DELETE, 0},
      {"escape", XK_Escape, 0, VK_ESC, 0},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts empty, so a key from the case before cannot satisfy the wait.
    user().events().clear();
    user().key(c.sym, c.character, c.vk, c.modifiers);
    ASSERT_TRUE(user().wait_events([&](const std::vector<Event>& all) {
      return std::any_of(all.begin(), all.end(), [&](const Event& e) {
        auto* k = std::get_if<KeyEvent>(&e);
        // Waits for the release, which follows the press. Character and virtual key are matched
        // because the modifier keys pressed along with it may send events of their own.
        return k && k->key_up && k->character == c.character && k->virtual_key == c.vk;
      });
    }));
    bool down_seen = false;
    for (const KeyEvent& k : events_of<KeyEvent>())
      if (k.character == c.character && k.virtual_key == c.vk) {
        down_seen |= !k.key_up;
        // Checked for press and release alike, since the modifiers are held until the key is up.
        EXPECT_EQ(k.modifiers, c.modifiers);
      }
    EXPECT_TRUE(down_seen);
  }
}

TEST_P(DesktopContract, UserCloseArrivesAsCloseRequested) {
  WindowId id = shown_surface(kFrame);
  user().user_close(id);
  ASSERT_TRUE(wait_for<CloseRequested>(1));
  EXPECT_EQ(events_of<CloseRequested>()[0].surface, id);
}

TEST_P(DesktopContract, DestroyedSurfaceLeavesTheStack) {
  WindowId id = shown_surface(kFrame);
  desk().destroy_surface(id);
  // The same condition waits and judges. A stack that still holds the surface when time runs out
  // fails the test.
  auto gone = [&](const std::vector<WindowId>& s) { return std::find(s.begin(), s.end(), id) == s.end(); };
  EXPECT_TRUE(gone(user().stack_when(gone)));
  desk().update_surface(id, SurfaceInfo{"gone", kFrame, true});  // ignored
  EXPECT_FALSE(desk().activate(id));
}

// The layer drags from one of its surfaces to another and plays both
// sides: the target's answers (yes only over the second surface) and its
// word at the drop. The first drag is refused where it ends.
TEST_P(DesktopContract, OwnDragCrossesToAnotherSurfaceAndEndsWithTheTargetsWord) {
  if (std::string why = user().lacks(Feature::kOwnDrags); !why.empty()) GTEST_SKIP() << why;
  WindowId from = shown_surface({100, 300, 200, 150}, "From");
  WindowId to = shown_surface({500, 300, 200, 150}, "To");
  const DragContent content{{"/tmp/a b.txt"}, "OS2DRAG1 items"};
  EXPECT_EQ(desk().begin_drag(content), 0u);  // no button held
  // Plays the target until `done` holds: every position is answered and
  // every drop taken, outside the driver's wait (the desktop wakes it).
  size_t answered = 0;
  auto answer_positions = [&](const std::function<bool(const std::vector<Event>&)>& done) {
    for (;;) {
      if (!user().wait_events([&](const std::vector<Event>& all) { return answered < all.size() || done(all); }))
        return false;
      std::vector<Event>& all = user().events();
      for (; answered < all.size(); ++answered) {
        if (auto* over = std::get_if<DragOver>(&all[answered]))
          desk().answer_drag(over->drag, over->sequence, over->surface == to ? DropAction::kCopy : DropAction::kNone);
        if (auto* dropped = std::get_if<DragDropped>(&all[answered])) desk().finish_drag(dropped->drag, true);
      }
      if (done(all)) return true;
    }
  };
  auto over = [&](WindowId surface) {
    return [&, surface](const std::vector<Event>& all) {
      for (const Event& e : all)
        if (auto* o = std::get_if<DragOver>(&e); o && o->surface == surface) return true;
      return false;
    };
  };
  auto finished = [&](const std::vector<Event>& all) {
    return std::any_of(all.begin(), all.end(), [](const Event& e) { return std::holds_alternative<DragFinished>(e); });
  };

  for (bool onto_target : {false, true}) {
    SCOPED_TRACE(onto_target);
    user().events().clear();
    answered = 0;
    user().press(150, 375, kButton2);
    uint64_t drag = 0;
    for (int tries = 0; tries < 100 && !drag; ++tries) {
      drag = desk().begin_drag(content);  // once the press reached the desktop
      if (!drag) std::this_thread::sleep_for(10ms);
    }
    ASSERT_NE(drag, 0u);
    ASSERT_TRUE(answer_positions(over(from)));
    user().move(onto_target ? 600 : 900, 375);
    if (onto_target) {
      ASSERT_TRUE(answer_positions(over(to)));
    }
    user().release(kButton2);
    ASSERT_TRUE(answer_positions(finished));
    auto end = events_of<DragFinished>();
    ASSERT_EQ(end.size(), 1u);
    EXPECT_EQ(end[0].drag, drag);
    EXPECT_EQ(end[0].taken, onto_target);
    EXPECT_EQ(events_of<DragDropped>().size(), onto_target ? 1u : 0u);
    // What the target heard: the layer's items, preferred to the files.
    auto heard = events_of<DragOver>();
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back().content->items, content.items);
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, DesktopContract, ::testing::Values("memory", "x11", "wayland"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
