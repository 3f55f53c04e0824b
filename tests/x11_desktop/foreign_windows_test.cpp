// Other programs' windows on Xvfb with openbox: the list the backend keeps
// from the window manager's properties, its events, and the actions on
// those windows. Windows are made on the test's own connection (so their
// titles, process ids and encodings are the test's to choose) and by a
// real client (xmessage); the list runs on a connection of its own, as it
// does in the backend.

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>

#include "wm_ready.h"
#include "x11_fixture.h"
// After gtest: Xlib defines None and Bool as macros.
#include "desktop/x11/foreign_windows.h"

namespace {

using namespace os2::desktop;
using os2::desktop::x11::ForeignWindows;
using Kind = ProgramChanged::Kind;

// Runs the list of other programs' windows against a real X server. Windows are made and changed
// over one connection while the list listens on another, so a change is not seen at once: a test
// sends its requests, then pumps the list's connection until a condition holds. What the list
// pushes collects in one vector, which the tests search for the event they expect. Positions are
// compared with the origin at the bottom left, converted from X with a fixed screen height of 800.
// The last test does the same on a server whose window manager has been ended.
int ignore_errors(Display*, XErrorEvent*) { return 0; }

class ForeignWindowsTest : public x11_test::X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    // A skip or a fatal failure in the base only returns from its own SetUp, so it has to be
    // checked here before the server is used.
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(x11_test::window_manager_ready(display()));
    // Xlib's default handler ends the process on an error such as BadWindow, which these tests
    // provoke by destroying windows that still have requests under way.
    XSetErrorHandler(ignore_errors);
    m_conn = XOpenDisplay(server().display_name().c_str());
    ASSERT_NE(m_conn, nullptr);
    ForeignWindows::Host host;
    // Reads m_ours at the time of the call, so a case can name its window after the list has
    // started.
    host.surface_of = [this](Window w) { return w == m_ours ? kOurId : WindowId{0}; };
    host.window_of = [this](WindowId id) { return id == kOurId ? m_ours : Window{None}; };
    host.push = [this](Event e) { m_events.push_back(std::move(e)); };
    host.screen_height = [] { return 800; };
    host.input_time = [] { return Time{CurrentTime}; };
    m_list = std::make_unique<ForeignWindows>(m_conn, host);
    m_list->start();
  }
  void TearDown() override {
    // The windows go first, and the sync makes the server carry that out. The list is dropped
    // before the connection it was given is closed.
    for (Window w : m_made) XDestroyWindow(display(), w);
    if (display()) XSync(display(), False);
    m_list.reset();
    if (m_conn) XCloseDisplay(m_conn);
  }

  // Hands the list every event its connection received.
  void pump() {
    static const Atom client_list = XInternAtom(m_conn, "_NET_CLIENT_LIST", False);
    while (XPending(m_conn)) {
      XEvent e;
      XNextEvent(m_conn, &e);
      if (e.type == PropertyNotify && e.xproperty.atom == client_list) ++m_list_writes;
      m_list->handle(e);
    }
    m_list->settle();
  }
  bool wait(const std::function<bool()>& done) {
    return x11_test::wait_until(m_conn, [&] {
      pump();
      return done();
    });
  }

  // A top-level window of "another program" with a UTF-8 title, or a
  // WM_NAME of the given encoding when utf8 is false.
  Window make_window(const std::string& title, int x, int y, bool utf8 = true, long pid = 4242) {
    Display* d = display();
    Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), x, y, 200, 120, 0, 0, 0xffffff);
    if (utf8) {
      XChangeProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), XInternAtom(d, "UTF8_STRING", False), 8,
                      PropModeReplace, reinterpret_cast<const unsigned char*>(title.data()),
                      static_cast<int>(title.size()));
    } else {
      XChangeProperty(d, w, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
    }
    // For format 32 Xlib reads an array of long, even where long has 64 bits; that is why pid is a
    // long.
    XChangeProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    XSizeHints hints{};
    // Asks the window manager to keep the given position; without these flags it may place the
    // window where it likes.
    hints.flags = USPosition | PPosition;
    hints.x = x, hints.y = y;
    XSetWMNormalHints(d, w, &hints);
    XMapWindow(d, w);
    XFlush(d);
    // TearDown destroys what is recorded here, so a case that destroys a window itself must also
    // take it out of m_made.
    m_made.push_back(w);
    return w;
  }

  std::optional<ForeignProgram> find(const std::string& title) {
    for (const auto& p : m_list->programs())
      if (p.title == title) return p;
    return std::nullopt;
  }
  bool has_event(Kind kind, WindowId id) {
    return std::any_of(m_events.begin(), m_events.end(), [&](const Event& e) {
      auto* p = std::get_if<ProgramChanged>(&e);
      return p && p->kind == kind && p->id == id;
    });
  }
  bool added_or_removed() {
    return std::any_of(m_events.begin(), m_events.end(), [&](const Event& e) {
      auto* p = std::get_if<ProgramChanged>(&e);
      return p && (p->kind == Kind::kAdded || p->kind == Kind::kRemoved);
    });
  }
  bool has_stack_event(WindowId id) {
    return std::any_of(m_events.begin(), m_events.end(), [&](const Event& e) {
      auto* p = std::get_if<StackChanged>(&e);
      return p && p->id == id;
    });
  }
  // The window manager's frame around a client, in PM's coordinates.
  Rect frame_of(Window client) {
    Display* d = display();
    Window root = 0, parent = client, *children = nullptr, w = client;
    unsigned n = 0;
    while (true) {
      XQueryTree(d, w, &root, &parent, &children, &n);
      if (children) XFree(children);
      if (parent == root) break;
      w = parent;
    }
    int x, y;
    unsigned cx, cy, border, depth;
    XGetGeometry(d, w, &root, &x, &y, &cx, &cy, &border, &depth);
    return Rect{x, 800 - (y + static_cast<int>(cy)), static_cast<int>(cx), static_cast<int>(cy)};
  }

  static constexpr WindowId kOurId = 7;
  Display* m_conn = nullptr;
  Window m_ours = None;
  std::unique_ptr<ForeignWindows> m_list;
  std::vector<Event> m_events;
  std::vector<Window> m_made;
  int m_list_writes = 0;  // changes of the root's client list seen
};

TEST_F(ForeignWindowsTest, KeepsTitlesPidsAndFramesCurrentWithOneIdPerWindow) {
  ASSERT_TRUE(m_list->has_window_manager());
  Window a = make_window("Caf\xc3\xa9 UTF-8", 100, 100);
  // The single byte e9 is the accented letter in Latin-1, the encoding of XA_STRING; the list has
  // to give it back as the UTF-8 pair c3 a9.
  Window b = make_window("Caf\xe9 Latin-1", 400, 200, false);
  ASSERT_TRUE(wait([&] { return find("Caf\xc3\xa9 UTF-8") && find("Caf\xc3\xa9 Latin-1"); }));
  ForeignProgram pa = *find("Caf\xc3\xa9 UTF-8");
  EXPECT_EQ(pa.pid, 4242u);
  EXPECT_TRUE(has_event(Kind::kAdded, pa.id));
  EXPECT_EQ(m_list->x_window(pa.id), a);
  // Both sides are read afresh on each turn, because the window manager may still be placing the
  // frame.
  ASSERT_TRUE(wait([&] { return m_list->program(pa.id)->frame == frame_of(a); }));
  EXPECT_EQ(m_list->window_at(pa.frame.x + 5, pa.frame.y + 5), pa.id);

  // Retitled: the same id, a retitle event.
  std::string t = "Renamed";
  XChangeProperty(display(), a, XInternAtom(display(), "_NET_WM_NAME", False),
                  XInternAtom(display(), "UTF8_STRING", False), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(t.data()), static_cast<int>(t.size()));
  XFlush(display());
  ASSERT_TRUE(wait([&] { return m_list->program(pa.id)->title == "Renamed"; }));
  EXPECT_TRUE(has_event(Kind::kRetitled, pa.id));

  // Gone: removed, and no longer found anywhere.
  WindowId idb = find("Caf\xc3\xa9 Latin-1")->id;
  XDestroyWindow(display(), b);
  m_made.erase(std::find(m_made.begin(), m_made.end(), b));
  XFlush(display());
  ASSERT_TRUE(wait([&] { return !m_list->contains(idb); }));
  EXPECT_TRUE(has_event(Kind::kRemoved, idb));
  auto stack = m_list->stacking();
  EXPECT_EQ(std::count(stack.begin(), stack.end(), idb), 0);
}

TEST_F(ForeignWindowsTest, ActionsMoveMinimizeActivateAndRestack) {
  make_window("Lower", 100, 100);
  make_window("Upper", 150, 150);
  ASSERT_TRUE(wait([&] { return find("Lower") && find("Upper"); }));
  WindowId lower = find("Lower")->id, upper = find("Upper")->id;
  // The order runs from bottom to top, so back() is the topmost window. Waiting for it here keeps
  // a late arrival of "Upper" from disturbing the steps below.
  ASSERT_TRUE(wait([&] { auto s = m_list->stacking(); return s.size() >= 2 && s.back() == upper; }));

  // The target is the outer frame in PM's coordinates: its lower edge is at 200 and its height
  // 180, so in X its top lies at 800 - 380 = 420.
  Rect to{300, 200, 260, 180};
  EXPECT_TRUE(m_list->move(lower, to));
  ASSERT_TRUE(wait([&] { return m_list->program(lower)->frame == to; })) << m_list->program(lower)->frame.x;
  EXPECT_TRUE(has_event(Kind::kChanged, lower));

  // Mapping the windows may have pushed stack events for both; left in place, they could spoil the
  // check that "Upper" did not move.
  m_events.clear();
  EXPECT_TRUE(m_list->activate(lower));
  ASSERT_TRUE(wait([&] { return m_list->active() == lower && m_list->stacking().back() == lower; }));
  EXPECT_TRUE(has_stack_event(lower));
  EXPECT_FALSE(has_stack_event(upper));  // only the raised window moved
  EXPECT_TRUE(std::any_of(m_events.begin(), m_events.end(), [&](const Event& e) {
    auto* a = std::get_if<ActivationChanged>(&e);
    return a && a->id == lower;
  }));

  EXPECT_TRUE(m_list->restack(lower, StackPlace::kBottom, 0));
  ASSERT_TRUE(wait([&] { auto s = m_list->stacking(); return !s.empty() && s.front() == lower; }));
  EXPECT_TRUE(m_list->restack(lower, StackPlace::kTop, 0));
  ASSERT_TRUE(wait([&] { return m_list->stacking().back() == lower; }));
  // "Lower" is on top at this point, so "Upper" can only come last if this request took effect.
  EXPECT_TRUE(m_list->restack(lower, StackPlace::kBehind, upper));
  ASSERT_TRUE(wait([&] { return m_list->stacking().back() == upper; }));

  EXPECT_TRUE(m_list->set_state(upper, WindowState::kMinimized));
  ASSERT_TRUE(wait([&] { return m_list->program(upper)->state == WindowState::kMinimized; }));
  // The minimized window is still listed with a frame, but a point inside that frame must no
  // longer find it.
  EXPECT_EQ(m_list->window_at(m_list->program(upper)->frame.x + 5, m_list->program(upper)->frame.y + 5) == upper,
            false);
  // Activating a minimized window restores it.
  EXPECT_TRUE(m_list->activate(upper));
  ASSERT_TRUE(wait([&] { return m_list->program(upper)->state == WindowState::kNormal && m_list->active() == upper; }));

  EXPECT_TRUE(m_list->set_state(upper, WindowState::kMaximized));
  // Without this wait, the normal state from before could satisfy the last check before anything
  // had happened.
  ASSERT_TRUE(wait([&] { return m_list->program(upper)->state == WindowState::kMaximized; }));
  EXPECT_TRUE(m_list->set_state(upper, WindowState::kNormal));
  ASSERT_TRUE(wait([&] { return m_list->program(upper)->state == WindowState::kNormal; }));
}

TEST_F(ForeignWindowsTest, UnknownOrVanishedWindowsFailWithoutHarm) {
  EXPECT_FALSE(m_list->activate(12345));
  EXPECT_FALSE(m_list->move(12345, {0, 0, 100, 100}));
  EXPECT_FALSE(m_list->set_state(12345, WindowState::kMinimized));
  EXPECT_FALSE(m_list->restack(12345, StackPlace::kTop, 0));
  Window w = make_window("Short-lived", 10, 10);
  ASSERT_TRUE(wait([&] { return find("Short-lived").has_value(); }));
  WindowId id = find("Short-lived")->id;
  // The id is valid here, but a window cannot go behind itself, and an empty rectangle is refused
  // too.
  EXPECT_FALSE(m_list->restack(id, StackPlace::kBehind, id));
  EXPECT_FALSE(m_list->move(id, {0, 0, 0, 0}));
  // The window goes while a request to it is on its way.
  XDestroyWindow(display(), w);
  m_made.pop_back();
  XFlush(display());
  // Nothing has been pumped since the window was destroyed, so the list may still know the id.
  // Either result is acceptable and neither is checked; what counts is that the list drops the
  // window afterwards.
  m_list->activate(id);
  m_list->move(id, {10, 10, 200, 200});
  ASSERT_TRUE(wait([&] { return !m_list->contains(id); }));
  EXPECT_FALSE(m_list->activate(id));
}

TEST_F(ForeignWindowsTest, OurSurfacesStackAsOursAndAreNotListed) {
  // No events are pumped between mapping the window and setting m_ours, so surface_of already
  // knows it when the list handles its arrival.
  m_ours = make_window("Ours", 50, 50);
  make_window("Theirs", 60, 60);
  ASSERT_TRUE(wait([&] { return find("Theirs").has_value(); }));
  WindowId theirs = find("Theirs")->id;
  // The list was read before "Ours" was known as ours in the first case;
  // here the host says so from the start.
  ASSERT_TRUE(wait([&] {
    // A count of exactly one shows that each window has a place in the order and that neither is
    // entered twice.
    auto s = m_list->stacking();
    return std::count(s.begin(), s.end(), kOurId) == 1 && std::count(s.begin(), s.end(), theirs) == 1;
  }));
  EXPECT_FALSE(find("Ours"));
  EXPECT_TRUE(m_list->restack(kOurId, StackPlace::kTop, 0));
  ASSERT_TRUE(wait([&] { return m_list->stacking().back() == kOurId; }));
  EXPECT_TRUE(m_list->restack(theirs, StackPlace::kTop, 0));
  ASSERT_TRUE(wait([&] { return m_list->stacking().back() == theirs; }));
  EXPECT_TRUE(has_stack_event(theirs));
}

// Another client writes the root's client list: far more ids than any
// desktop has windows, ids that name no window, one window twice.
TEST_F(ForeignWindowsTest, AForgedClientListCostsOneCheckPerIdAndIsCut) {
  Window real = make_window("Real", 100, 100);
  ASSERT_TRUE(wait([&] { return find("Real").has_value(); }));
  Display* d = display();
  Window root = DefaultRootWindow(d);
  Atom list = XInternAtom(d, "_NET_CLIENT_LIST", False);
  // Writes the list and hands the list its event; gives the requests that
  // cost the list.
  auto write = [&](const std::vector<long>& ids) {
    XChangeProperty(d, root, list, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(ids.data()),
                    static_cast<int>(ids.size()));
    XSync(d, False);
    XSync(m_conn, False);
    unsigned long before = XNextRequest(m_conn);
    pump();
    return XNextRequest(m_conn) - before;
  };
  std::vector<long> flood{static_cast<long>(real)};
  for (long i = 0; i < 100000; ++i) flood.push_back(0x7e000000 + i);
  flood.push_back(static_cast<long>(real));
  // The window manager may write its own list between ours (it still
  // settles the new window): the two writes are tried until they are alone.
  unsigned long first = 0, again = 0;
  std::string said;
  for (int attempt = 0; attempt < 5; ++attempt) {
    write({static_cast<long>(real)});
    m_events.clear();
    m_list_writes = 0;
    testing::internal::CaptureStderr();
    first = write(flood);
    again = write(flood);
    said = testing::internal::GetCapturedStderr();
    if (m_list_writes == 2) break;
  }

  EXPECT_LE(first, 2 * ForeignWindows::kMaxListed + 10) << "no more ids read and checked than kept";
  EXPECT_LE(again, 10u) << "an id that named no window is not checked again while listed";
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  ASSERT_EQ(m_list->programs().size(), 1u) << "the real window, once";
  EXPECT_EQ(m_list->programs()[0].title, "Real");
  EXPECT_FALSE(added_or_removed()) << "nothing was added or removed";

  // The list back to the real window alone: nothing to remove, and the
  // next cut is told again.
  write({static_cast<long>(real)});
  EXPECT_EQ(m_list->programs().size(), 1u);
  EXPECT_FALSE(added_or_removed());
  testing::internal::CaptureStderr();
  write(flood);
  EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
  write({static_cast<long>(real)});
}

}  // namespace

namespace {

// Without a window manager: the root's mapped, titled children, raised and
// focused directly.
TEST(ForeignWindowsWithoutWmTest, ListsTitledChildrenOfTheRootAndFocusesThem) {
  if (auto missing = x11_test::missing_program()) GTEST_SKIP() << *missing << " is not installed";
  x11_test::X11Server server;
  std::string error;
  ASSERT_TRUE(server.start(&error)) << error;
  x11_test::end_process(server.wm_pid());  // a bare server from here on
  Display* d = XOpenDisplay(server.display_name().c_str());
  ASSERT_NE(d, nullptr);
  XSetErrorHandler(ignore_errors);
  std::vector<Event> events;
  ForeignWindows::Host host;
  host.surface_of = [](Window) { return WindowId{0}; };
  host.window_of = [](WindowId) { return Window{None}; };
  host.push = [&](Event e) { events.push_back(std::move(e)); };
  host.screen_height = [] { return 800; };
  host.input_time = [] { return Time{CurrentTime}; };
  ForeignWindows list(d, host);
  list.start();
  EXPECT_FALSE(list.has_window_manager());

  Display* other = XOpenDisplay(server.display_name().c_str());
  ASSERT_NE(other, nullptr);
  Window untitled = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 50, 50, 0, 0, 0);
  Window plain = XCreateSimpleWindow(other, DefaultRootWindow(other), 100, 100, 200, 100, 0, 0, 0);
  XStoreName(other, plain, "Plain");
  XMapWindow(other, untitled);
  XMapWindow(other, plain);
  XSync(other, False);
  auto pump = [&] {
    while (XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
      list.handle(e);
    }
    list.settle();
  };
  auto wait = [&](const std::function<bool()>& done) {
    return x11_test::wait_until(d, [&] {
      pump();
      return done();
    });
  };
  ASSERT_TRUE(wait([&] { return list.programs().size() == 1; }));
  ForeignProgram p = list.programs().front();
  EXPECT_EQ(p.title, "Plain");
  EXPECT_EQ(p.frame, (Rect{100, 800 - 200, 200, 100}));

  XStoreName(other, untitled, "Late title");
  XSync(other, False);
  ASSERT_TRUE(wait([&] { return list.programs().size() == 2; }));
  EXPECT_EQ(list.stacking().back(), p.id);  // mapped last, on top

  EXPECT_TRUE(list.activate(p.id));
  Window focus = None;
  int revert = 0;
  ASSERT_TRUE(wait([&] {
    XGetInputFocus(d, &focus, &revert);
    return focus == plain;
  }));
  EXPECT_TRUE(list.set_state(p.id, WindowState::kMinimized));  // unmapped: gone from the list
  ASSERT_TRUE(wait([&] { return !list.contains(p.id); }));
  XCloseDisplay(other);
  XCloseDisplay(d);
}

}  // namespace
