// Drops from another Wayland client onto our surfaces, on a private
// headless sway: a small source program (wayland_drag_source) offers a
// text/uri-list, the virtual pointer drags it from its window onto ours,
// and the Desktop's DragOver, DragDropped and DragLeft come out as the
// layer's answers decide; a drop past the bounds is refused with one line
// on stderr. The layer's own drop that is never finished is given up. And
// a program the layer opens carries an activation token.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <thread>

#include "desktop/desktop.h"
#include "desktop/drag_data.h"
#include "desktop/wayland/data_source.h"
#include "desktop/wayland/wayland_desktop.h"
#include "drag_source_process.h"
#include "sway_server.h"
#include "sway_tree.h"
#include "virtual_input.h"

namespace {

using namespace std::chrono_literals;
using namespace os2::desktop;
using os2::desktop::wayland::WaylandDesktop;

constexpr Size kScreen{1280, 800};

bool until(const std::function<bool()>& done, std::chrono::milliseconds wait = 10s) {
  for (auto end = std::chrono::steady_clock::now() + wait; std::chrono::steady_clock::now() < end;
       std::this_thread::sleep_for(10ms))
    if (done()) return true;
  return done();
}

// Everything the process writes on stderr while it lives goes to a file
// the test can read as it grows.
class StderrFile {
 public:
  StderrFile() : m_path(std::filesystem::temp_directory_path() / ("qv-stderr-" + std::to_string(getpid()))) {
    std::fflush(stderr);
    m_saved = dup(2);
    FILE* f = std::fopen(m_path.c_str(), "w");
    dup2(fileno(f), 2);
    std::fclose(f);
  }
  ~StderrFile() {
    std::fflush(stderr);
    dup2(m_saved, 2);
    close(m_saved);
    std::filesystem::remove(m_path);
  }
  std::string text() const {
    std::ifstream in(m_path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  std::filesystem::path m_path;
  int m_saved = -1;
};

class WaylandDrops : public ::testing::Test {
 protected:
  void SetUp() override {
    if (auto missing = wayland_test::missing_program()) GTEST_SKIP() << *missing << " is not installed";
    std::string error;
    ASSERT_TRUE(m_sway.start(&error, wayland_test::SwayServer::kFloatAll)) << error;
    m_input = wayland_test::VirtualInput::open(m_sway.wayland_display(), &error);
    ASSERT_TRUE(m_input) << error;
    m_desk = WaylandDesktop::open(m_sway.wayland_display().c_str(), &error);
    ASSERT_TRUE(m_desk) << error;
    m_desk->set_wake_handler([this] {
      std::lock_guard lock(m_mutex);
      m_cv.notify_all();
    });
  }
  void TearDown() override {
    m_desk.reset();
    m_input.reset();
  }

  // A surface of ours shown where PM has it on the screen.
  WindowId shown_surface(const Rect& frame, const std::string& title) {
    SurfaceInfo info{title, frame, false};
    WindowId id = m_desk->create_surface(info);
    info.visible = true;
    m_desk->update_surface(id, info);
    EXPECT_TRUE(place(title, frame.x, kScreen.cy - frame.y - frame.cy));
    return id;
  }
  // sway centres floating windows: the test puts one where it wants it.
  bool place(const std::string& title, int32_t x, int32_t top) {
    return until([&] {
      auto views = wayland_test::sway_views(m_sway);
      if (!views) return false;
      for (const auto& v : *views) {
        if (v.title != title || !v.visible) continue;
        if (v.x == x && v.y == top) return true;
        m_sway.message("'[con_id=" + std::to_string(v.con_id) + "] move position " + std::to_string(x) + " " +
                       std::to_string(top) + "'");
      }
      return false;
    });
  }

  // Waits until the events taken so far satisfy `done`.
  bool wait_events(const std::function<bool(const std::vector<Event>&)>& done, std::chrono::milliseconds wait = 10s) {
    std::unique_lock lock(m_mutex);
    auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
      for (auto& e : m_desk->take_events()) m_events.push_back(std::move(e));
      if (done(m_events)) return true;
      if (m_cv.wait_until(lock, deadline) == std::cv_status::timeout) {
        for (auto& e : m_desk->take_events()) m_events.push_back(std::move(e));
        return done(m_events);
      }
    }
  }
  template <typename T>
  std::vector<T> events_of() {
    std::vector<T> out;
    for (const Event& e : m_events)
      if (auto* t = std::get_if<T>(&e)) out.push_back(*t);
    return out;
  }
  template <typename T>
  static bool has(const std::vector<Event>& all) {
    return std::any_of(all.begin(), all.end(), [](const Event& e) { return std::holds_alternative<T>(e); });
  }

  void move_to(int32_t x, int32_t top) {
    m_input->move_to(x, top, kScreen.cx, kScreen.cy);
    m_input->sync();
  }

  wayland_test::SwayServer m_sway;
  std::unique_ptr<wayland_test::VirtualInput> m_input;
  std::unique_ptr<WaylandDesktop> m_desk;
  std::mutex m_mutex;
  std::condition_variable m_cv;
  std::vector<Event> m_events;
};

struct DropCase {
  const char* name;
  std::vector<std::string> source;  // the source program's arguments after its title
  DropAction answer;                // the window's answer to every position
  size_t paths;                     // the files the layer hears of (0: no DragOver at all)
  int source_status;                // 0 finished, 1 cancelled
};

// The source's window at the screen's top left, ours to its right; the
// pointer presses on the source, moves onto ours (again, until the drag is
// seen there or the data refused) and lets go.
TEST_F(WaylandDrops, FilesFromAnotherClientLandAsTheWindowAnswersWithinTheBounds) {
  std::string long_uri = "file:///tmp/" + std::string(1100, 'x');
  const std::string bound = std::to_string(kMaxDropItems);
  const std::string past_bound = std::to_string(kMaxDropItems + 1);
  const DropCase cases[] = {
      {"taken", {"file:///tmp/a%20b.txt", "file://localhost/tmp/c", "http://example.org/d"}, DropAction::kCopy, 2, 0},
      {"refused by the window", {"file:///tmp/a"}, DropAction::kNone, 1, 1},
      {"as many files as a drop may bring", {"--lines", bound, "file:///tmp/a"}, DropAction::kCopy, kMaxDropItems, 0},
      {"one file more", {"--lines", past_bound, "file:///tmp/a"}, DropAction::kCopy, 0, 1},
      {"more bytes", {"--lines", "1000", long_uri}, DropAction::kCopy, 0, 1},
  };
  const Rect frame{400, 300, 300, 200};
  WindowId target = shown_surface(frame, "Target");
  for (const DropCase& c : cases) {
    SCOPED_TRACE(c.name);
    m_events.clear();
    StderrFile err;
    std::vector<std::string> arguments = c.source;
    // Options first, then the title.
    auto first_uri = std::find_if(arguments.begin(), arguments.end(),
                                  [](const std::string& a) { return a.rfind("--", 0) != 0 && a.find("://") != std::string::npos; });
    arguments.insert(first_uri, "Source");
    setenv("WAYLAND_DISPLAY", m_sway.wayland_display().c_str(), 1);
    wayland_test::DragSourceProcess source(arguments);
    ASSERT_TRUE(source.running());
    ASSERT_TRUE(place("Source", 0, 0));
    move_to(100, 75);
    m_input->button(BTN_LEFT, true);
    m_input->sync();
    const int32_t top = kScreen.cy - frame.y - frame.cy;
    bool seen = false;
    for (int step = 0; step < 50 && !seen; ++step) {
      move_to(frame.x + 100 + step % 2, top + 50);
      seen = wait_events(has<DragOver>, 100ms) || err.text().find("refused") != std::string::npos;
    }
    ASSERT_TRUE(seen);
    size_t answered = 0;
    auto answer = [&] {
      auto overs = events_of<DragOver>();
      for (; answered < overs.size(); ++answered)
        m_desk->answer_drag(overs[answered].drag, overs[answered].sequence, c.answer);
    };
    answer();
    // A drop the window takes waits for the compositor to have the answer.
    if (c.paths > 0 && c.answer != DropAction::kNone) {
      ASSERT_TRUE(until([&] { return source.accepted(); }));
    }
    m_input->button(BTN_LEFT, false);
    m_input->sync();
    if (c.answer != DropAction::kNone && c.paths > 0) {
      ASSERT_TRUE(wait_events(has<DragDropped>));
      m_desk->finish_drag(events_of<DragDropped>()[0].drag, true);
    } else if (c.paths > 0) {
      EXPECT_TRUE(wait_events(has<DragLeft>));
    }
    EXPECT_EQ(source.wait_exit(), c.source_status);
    auto overs = events_of<DragOver>();
    if (c.paths == 0) {
      EXPECT_TRUE(overs.empty());
      std::string said = err.text();
      EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
      EXPECT_NE(said.find("refused"), std::string::npos) << said;
      continue;
    }
    ASSERT_FALSE(overs.empty());
    for (const DragOver& o : overs) {
      EXPECT_EQ(o.surface, target);
      EXPECT_TRUE(frame.contains(o.x, o.y)) << o.x << "," << o.y;
      ASSERT_TRUE(o.content);
      EXPECT_EQ(o.content->paths.size(), c.paths);
    }
    EXPECT_EQ(overs[0].x - frame.x, 100 + (overs[0].x - frame.x) % 2);  // the drag's first step or the next
    EXPECT_EQ(overs[0].y, frame.y + frame.cy - 1 - 50);
    if (c.paths == 2) {
      EXPECT_EQ(overs[0].content->paths, (std::vector<std::string>{"/tmp/a b.txt", "/tmp/c"}));
    }
    EXPECT_EQ(events_of<DragDropped>().size(), c.source_status == 0 ? 1u : 0u);
  }
}

// The layer's own drag dropped on one of our surfaces whose window takes
// it but never finishes: the drag is given up, not taken, and the button
// the compositor kept for itself is no longer held.
TEST_F(WaylandDrops, OwnDropNeverFinishedIsGivenUpNotTaken) {
  ASSERT_TRUE(m_desk->data_device());
  {
    auto lock = m_desk->connection().lock();
    m_desk->data_device()->source().set_finish_wait(200ms);
  }
  const Rect from{100, 300, 200, 150}, to{500, 300, 200, 150};
  shown_surface(from, "From");
  WindowId b = shown_surface(to, "To");
  auto top = [](const Rect& r) { return kScreen.cy - r.y - r.cy; };
  move_to(from.x + 50, top(from) + 50);
  ASSERT_TRUE(until([&] { return m_desk->pointer().x == from.x + 50; }));
  m_input->button(BTN_LEFT, true);
  m_input->sync();
  uint64_t drag = 0;
  ASSERT_TRUE(until([&] { return (drag = m_desk->begin_drag(DragContent{{"/tmp/a"}, ""})) != 0; }));
  move_to(to.x + 50, top(to) + 50);
  size_t answered = 0;
  ASSERT_TRUE(wait_events([&](const std::vector<Event>& all) {
    for (; answered < all.size(); ++answered)
      if (auto* over = std::get_if<DragOver>(&all[answered]))
        m_desk->answer_drag(over->drag, over->sequence, over->surface == b ? DropAction::kCopy : DropAction::kNone);
    auto overs = events_of<DragOver>();
    return !overs.empty() && overs.back().surface == b;
  }));
  // The answer went out before this motion, so the compositor has it at
  // the release.
  move_to(to.x + 60, top(to) + 50);
  m_input->button(BTN_LEFT, false);
  ASSERT_TRUE(wait_events(has<DragFinished>, 5s));
  auto end = events_of<DragFinished>();
  EXPECT_EQ(end[0].drag, drag);
  EXPECT_FALSE(end[0].taken);
  EXPECT_EQ(events_of<DragDropped>().size(), 1u);
  EXPECT_EQ(m_desk->pointer().buttons, 0u);
  m_desk->finish_drag(events_of<DragDropped>()[0].drag, true);  // too late: harmless
}

// A program opened after a click on our window finds a token in its
// environment ("xdg-open" here is the test's, which writes it down).
TEST_F(WaylandDrops, OpenedProgramCarriesAnActivationToken) {
  auto dir = std::filesystem::temp_directory_path() / ("qv-opener-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  auto token_file = dir / "token";
  {
    std::ofstream script(dir / "xdg-open");
    script << "#!/bin/sh\nprintf '%s' \"${XDG_ACTIVATION_TOKEN-none}\" > '" << token_file.string() << ".part'\n"
           << "mv '" << token_file.string() << ".part' '" << token_file.string() << "'\n";
  }
  std::filesystem::permissions(dir / "xdg-open", std::filesystem::perms::owner_all);
  std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
  setenv("PATH", (dir.string() + ":" + path).c_str(), 1);

  const Rect frame{400, 300, 300, 200};
  shown_surface(frame, "Opener");
  move_to(frame.x + 50, kScreen.cy - frame.y - frame.cy + 50);
  // sway may still be drawing the window: the press follows the enter.
  ASSERT_TRUE(until([&] { return m_desk->pointer().x == frame.x + 50; }));
  m_input->button(BTN_LEFT, true);
  m_input->button(BTN_LEFT, false);
  ASSERT_TRUE(wait_events([](const std::vector<Event>& all) {
    return std::any_of(all.begin(), all.end(), [](const Event& e) {
      auto* p = std::get_if<PointerEvent>(&e);
      return p && p->kind == PointerEvent::Kind::kUp;
    });
  }));
  auto pid = m_desk->launch("/tmp/some file.txt");
  setenv("PATH", path.c_str(), 1);
  ASSERT_TRUE(pid);
  EXPECT_TRUE(until([&] { return std::filesystem::exists(token_file); }));
  std::ifstream in(token_file);
  std::string token;
  std::getline(in, token);
  EXPECT_FALSE(token.empty());
  EXPECT_NE(token, "none");
  std::filesystem::remove_all(dir);
}

}  // namespace
