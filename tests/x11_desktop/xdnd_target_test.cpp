// Drags onto one of our windows from the project's XDND source program:
// the layer (played by the test) hears each position with the files, from
// a whole or a pieced (INCR) list, and its answer decides the drop; lists
// without local files and drags without a URI list are refused without
// asking it; a source that dies mid-drag leaves nothing behind; a late
// answer to an earlier drag's request is not read as the next one's.

#include <gtest/gtest.h>

#include <algorithm>

#include <spawn.h>
#include <sys/wait.h>

#include "wm_ready.h"
#include "x11_fixture.h"
// After gtest: Xlib defines None and Bool as macros.
#include "desktop/x11/xdnd_target.h"

extern char** environ;

namespace {

using namespace os2::desktop;
using os2::desktop::x11::XdndTarget;

class XdndTargetTest : public x11_test::X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(x11_test::window_manager_ready(display()));
    m_conn = XOpenDisplay(server().display_name().c_str());
    ASSERT_NE(m_conn, nullptr);
    XdndTarget::Host host;
    host.surface_of = [this](Window w) { return w == m_window ? kSurface : WindowId{0}; };
    host.push = [this](Event e) { m_events.push_back(std::move(e)); };
    host.screen_height = [] { return 800; };
    m_target = std::make_unique<XdndTarget>(m_conn, host);
    m_window = XCreateSimpleWindow(m_conn, DefaultRootWindow(m_conn), 200, 200, 300, 200, 0, 0, 0xffffff);
    m_target->make_aware(m_window);
    XSelectInput(m_conn, m_window, ExposureMask | PropertyChangeMask);
    ASSERT_TRUE(x11_test::map_managed(m_conn, m_window));
  }
  void TearDown() override {
    m_target.reset();
    if (m_conn) XCloseDisplay(m_conn);
  }

  // Hands the connection's events to the target, and answers what it
  // pushed as the layer would: each position with m_answer, each drop by
  // taking it when the answer was yes.
  void pump() {
    while (XPending(m_conn)) {
      XEvent e;
      XNextEvent(m_conn, &e);
      m_target->handle(e);
    }
    auto events = std::move(m_events);
    m_events.clear();
    for (const Event& event : events) {
      if (auto* over = std::get_if<DragOver>(&event)) {
        m_over.push_back(*over);
        m_target->answer(over->drag, over->sequence, m_answer);
      } else if (auto* dropped = std::get_if<DragDropped>(&event)) {
        const DragOver& last = m_over.back();
        if (m_answer != DropAction::kNone)
          m_drops.push_back(FilesDropped{last.surface, last.x, last.y, last.content->paths});
        m_target->finish(dropped->drag, m_answer != DropAction::kNone);
      } else if (std::holds_alternative<DragLeft>(event)) {
        ++m_leaves;
      }
    }
  }

  // Runs the source with the arguments, handing our events to the target
  // until it ends; gives its exit status.
  int drag(std::vector<std::string> uris, std::vector<std::string> options = {}) {
    // The point inside our window, in root coordinates.
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(m_conn, m_window, DefaultRootWindow(m_conn), 150, 100, &x, &y, &child);
    m_point = {x, 799 - y};
    std::vector<std::string> argv{XDND_SOURCE};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.push_back(std::to_string(x));
    argv.push_back(std::to_string(y));
    argv.insert(argv.end(), uris.begin(), uris.end());
    std::vector<char*> cargs;
    for (auto& a : argv) cargs.push_back(a.data());
    cargs.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, XDND_SOURCE, nullptr, nullptr, cargs.data(), environ) != 0) return -1;
    int status = -1;
    bool ended = x11_test::wait_until(m_conn, [&] {
      pump();
      return waitpid(pid, &status, WNOHANG) == pid;
    });
    if (!ended) {
      x11_test::end_process(pid);
      return -1;
    }
    // What the source's last requests caused.
    XSync(m_conn, False);
    pump();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  static constexpr WindowId kSurface = 9;
  Display* m_conn = nullptr;
  Window m_window = None;
  std::unique_ptr<XdndTarget> m_target;
  std::vector<Event> m_events;
  DropAction m_answer = DropAction::kCopy;
  std::vector<DragOver> m_over;       // every position the layer heard
  std::vector<FilesDropped> m_drops;  // the drops it took
  int m_leaves = 0;
  std::pair<int, int> m_point;
};

TEST_F(XdndTargetTest, LocalFilesArriveOnceAtTheDropPoint) {
  EXPECT_EQ(drag({"file:///tmp/a%20b.txt", "http://example.org/x", "file://localhost/home/ann/"}), 0);
  ASSERT_EQ(m_drops.size(), 1u);
  EXPECT_EQ(m_drops[0].surface, kSurface);
  EXPECT_EQ(m_drops[0].x, m_point.first);
  EXPECT_EQ(m_drops[0].y, m_point.second);
  EXPECT_EQ(m_drops[0].paths, (std::vector<std::string>{"/tmp/a b.txt", "/home/ann/"}));
  EXPECT_FALSE(m_target->dragging());
  EXPECT_EQ(m_leaves, 0);
}

TEST_F(XdndTargetTest, TheLayersRefusalReachesTheSource) {
  m_answer = DropAction::kNone;
  EXPECT_EQ(drag({"file:///tmp/a"}), 1);  // refused while dragging: it leaves
  ASSERT_EQ(m_over.size(), 1u);
  EXPECT_EQ(m_over[0].content->paths, (std::vector<std::string>{"/tmp/a"}));
  EXPECT_TRUE(m_drops.empty());
  EXPECT_EQ(m_leaves, 1);
  EXPECT_FALSE(m_target->dragging());
}

TEST_F(XdndTargetTest, LargeListsArriveInPieces) {
  std::vector<std::string> uris, expected;
  for (int i = 0; i < 60; ++i) {
    uris.push_back("file:///tmp/some/longer/folder/name/file-" + std::to_string(i) + ".txt");
    expected.push_back("/tmp/some/longer/folder/name/file-" + std::to_string(i) + ".txt");
  }
  EXPECT_EQ(drag(uris, {"--incr"}), 0);
  ASSERT_EQ(m_drops.size(), 1u);
  EXPECT_EQ(m_drops[0].paths, expected);
}

TEST_F(XdndTargetTest, DropsWithoutLocalFilesAreRefused) {
  EXPECT_EQ(drag({"http://example.org/a", "file://otherhost/etc/passwd"}), 1);
  EXPECT_EQ(drag({"file:///tmp/a"}, {"--type", "text/plain"}), 1);
  EXPECT_TRUE(m_drops.empty());
  EXPECT_TRUE(m_over.empty());  // the layer never heard of them
  EXPECT_FALSE(m_target->dragging());
}

// A drop brings at most kMaxDropBytes and kMaxDropItems files; past
// either the source hears a refusal and the layer nothing, whether the
// list came as one property or in pieces, told once on stderr.
TEST_F(XdndTargetTest, DropsPastTheBoundsAreRefusedWhole) {
  std::string long_uri = "file:///tmp/" + std::string(200, 'x');
  std::string items = std::to_string(XdndTarget::kMaxDropItems + 1);
  std::string bytes_lines = std::to_string(XdndTarget::kMaxDropBytes / 200 + 1);
  struct Case {
    std::vector<std::string> options;
    std::string uri;
  } cases[] = {
      {{"--lines", bytes_lines}, long_uri},            // too many bytes, one property
      {{"--incr", "--lines", bytes_lines}, long_uri},  // too many bytes, announced in pieces
      {{"--lines", items}, "file:///a"},               // too many files
      {{"--incr", "--lines", items}, "file:///a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options.back() + (c.options.size() > 2 ? " in pieces" : ""));
    testing::internal::CaptureStderr();
    EXPECT_EQ(drag({c.uri}, c.options), 1);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_TRUE(m_over.empty()) << "the layer never heard of it";
    EXPECT_FALSE(m_target->dragging());
  }
  // At the bounds a drop is taken.
  EXPECT_EQ(drag({"file:///a"}, {"--incr", "--lines", std::to_string(XdndTarget::kMaxDropItems)}), 0);
  ASSERT_EQ(m_drops.size(), 1u);
  EXPECT_EQ(m_drops[0].paths.size(), XdndTarget::kMaxDropItems);
}

TEST_F(XdndTargetTest, SourceVanishingMidDragLeavesNoDrag) {
  EXPECT_EQ(drag({"file:///tmp/a"}, {"--vanish"}), 0);
  ASSERT_TRUE(x11_test::wait_until(m_conn, [&] {
    pump();
    return !m_target->dragging();
  }));
  EXPECT_TRUE(m_drops.empty());
  EXPECT_EQ(m_leaves, 1);  // the layer heard a position, then the end
  // The next drag works.
  EXPECT_EQ(drag({"file:///tmp/b"}), 0);
  EXPECT_EQ(m_drops.size(), 1u);
}

// A source that answers slowly: the data of its first drag arrives only
// after a second drag to the same window asked for its own.
TEST_F(XdndTargetTest, ALateAnswerToAnEarlierDragIsNotTaken) {
  using namespace os2::desktop::x11;
  Display* src = XOpenDisplay(server().display_name().c_str());
  ASSERT_NE(src, nullptr);
  XdndAtoms atoms(src);
  XdndDataServer data(src, atoms);
  Window sw = XCreateSimpleWindow(src, DefaultRootWindow(src), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(src, atoms.selection, sw, CurrentTime);
  int x = 0, y = 0;
  Window child;
  XTranslateCoordinates(src, m_window, DefaultRootWindow(src), 150, 100, &x, &y, &child);
  // Enter and a first position: the target asks for the data; the request
  // is held.
  auto start = [&](Time time) {
    send_xdnd(src, m_window, atoms.enter, sw, kXdndVersion << 24, static_cast<long>(atoms.uri_list), 0, 0);
    send_xdnd(src, m_window, atoms.position, sw, 0, (x << 16) | y, static_cast<long>(time),
              static_cast<long>(atoms.action_copy));
    XEvent request{};
    EXPECT_TRUE(x11_test::wait_until(m_conn, [&] {
      pump();
      while (XPending(src)) {
        XNextEvent(src, &request);
        if (request.type == SelectionRequest) return true;
      }
      return false;
    }));
    return request;
  };
  XEvent first = start(1000);
  send_xdnd(src, m_window, atoms.leave, sw, 0, 0, 0, 0);
  XEvent second = start(2000);
  ASSERT_EQ(second.type, SelectionRequest);
  data.offer(atoms.uri_list, "file:///tmp/old\r\n");
  data.handle(first);
  XSync(src, False);
  XSync(m_conn, False);
  pump();  // the late answer is read before the right one comes
  data.offer(atoms.uri_list, "file:///tmp/new\r\n");
  data.handle(second);
  ASSERT_TRUE(x11_test::wait_until(m_conn, [&] {
    pump();
    return !m_over.empty();
  }));
  XSync(src, False);
  XSync(m_conn, False);
  pump();
  ASSERT_EQ(m_over.size(), 1u);
  EXPECT_EQ(m_over[0].content->paths, (std::vector<std::string>{"/tmp/new"}));
  XCloseDisplay(src);
}

}  // namespace
