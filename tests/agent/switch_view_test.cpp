// The switch request's attempts in an in-process shell on the memory
// desktop, as the agent makes them inside the shell host: how many attempts
// a time limit gives and the pause after each, a view that opens between
// two attempts, the last of several views of one number, and a running
// program reached through its application handle and switch entry. The
// pause is the test's own, so that something can happen between attempts.
#include <gtest/gtest.h>

#include <functional>

#include "agent_switch.h"
#include "desktop/memory_desktop.h"
#include "pm/app_switch.h"
#include "pm/test_support.h"
#include "shell_test_support.h"
#include "wps/folder_views.h"

namespace {

namespace fs = std::filesystem;
using os2::desktop::Rect;
using os2::desktop::WindowState;

// The pauses of one switch: their lengths, and what happens at one of them.
struct Pauses {
  std::vector<ULONG> lengths;
  size_t act_at = 0;  // 1: at the first pause; 0: never
  std::function<void()> action;
};
Pauses* g_pauses = nullptr;

APIRET recorded_pause(ULONG ms) {
  g_pauses->lengths.push_back(ms);
  if (g_pauses->lengths.size() == g_pauses->act_at) g_pauses->action();
  return NO_ERROR;
}

class SwitchViewTest : public wps_test::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    m_desktop = os2::desktop::memory_desktop();
    ASSERT_NE(m_desktop, nullptr);
    m_desktop->reset();
    m_hab = WinInitialize(0);
    m_hmq = WinCreateMsgQueue(m_hab, 0);
    m_views = std::make_unique<os2::wps::FolderViews>(m_hab);
    os2::wps::set_view_opener(m_views.get());
    g_pauses = &m_pauses;
    m_elsewhere = m_desktop->add_program("Elsewhere", {500, 500, 100, 100});
  }
  void TearDown() override {
    g_pauses = nullptr;
    os2::wps::set_view_opener(nullptr);
    m_views.reset();
    WinDestroyMsgQueue(m_hmq);
    WinTerminate(m_hab);
    m_desktop->reset();
    ShellTest::TearDown();
  }

  ULONG switch_to(WPObject* object, ULONG view, ULONG seconds) {
    m_pauses.lengths.clear();
    SWITCHTOBLOCK block = {object ? _wpQueryHandle(object) : 0x7fff0001u, view, seconds};
    return SwitchToView(&block, recorded_pause);
  }
  bool open(WPObject* object, const char* setup = "OPEN=DEFAULT") {
    return _wpSetup(object, const_cast<char*>(setup)) != FALSE;
  }
  // Another program takes the front, so that a switch has something to do.
  void look_elsewhere() {
    m_desktop->user_activate(m_elsewhere);
    os2::pm::test::pump_until_idle(m_hab);
  }
  HWND active() { return WinQueryActiveWindow(HWND_DESKTOP); }
  // A second frame listed as a view of `object`.
  HWND add_view_item(WPObject* object, ULONG view) {
    HWND frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "Extra view", WS_VISIBLE, 0, 0, 100, 100, NULLHANDLE, HWND_TOP,
                                 0, nullptr, nullptr);
    struct {
      USEITEM use;
      VIEWITEM view;
    } item = {{USAGE_OPENVIEW, nullptr}, {view, frame, 0, NULLHANDLE, 0}};
    EXPECT_TRUE(_wpAddToObjUseList(object, &item.use));
    return frame;
  }

  os2::desktop::MemoryDesktop* m_desktop = nullptr;
  HAB m_hab = 0;
  HMQ m_hmq = 0;
  std::unique_ptr<os2::wps::FolderViews> m_views;
  Pauses m_pauses;
  os2::desktop::WindowId m_elsewhere = 0;
};

TEST_F(SwitchViewTest, EachSecondGivesTenAttemptsEachFollowedBy100ms) {
  WPObject* closed = object_at(make_dir("Closed"));
  struct Row {
    ULONG seconds;
    size_t attempts;
  };
  const Row rows[] = {
      {0, 0},                                  // no attempt at all
      {1, 10},
      {3, 30},
      {214748364, AGENT_SWITCH_SECONDS_MAX * 10},  // one request never holds the agent longer
      {214748365, 0},                          // x 10 wraps negative: no attempt
      {429496730, 4},                          // x 10 wraps to 4
      {0xffffffffu, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.seconds);
    EXPECT_EQ(switch_to(closed, 0, row.seconds), 0u);
    EXPECT_EQ(m_pauses.lengths, std::vector<ULONG>(row.attempts, 100));
  }
  // A handle that names nothing: no attempt.
  EXPECT_EQ(switch_to(nullptr, 0, 5), 0u);
  EXPECT_TRUE(m_pauses.lengths.empty());
}

TEST_F(SwitchViewTest, AViewThatOpensDuringTheWaitIsFoundOnTheNextAttempt) {
  WPObject* folder = object_at(make_dir("Later"));
  m_pauses.act_at = 3;
  m_pauses.action = [&] {
    ASSERT_TRUE(open(folder));
    look_elsewhere();
  };
  EXPECT_EQ(switch_to(folder, 0, 2), 1u);
  EXPECT_EQ(m_pauses.lengths.size(), 3u);  // three attempts failed, the fourth found it
  PVIEWITEM view = _wpFindViewItem(folder, VIEW_ANY, nullptr);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(active(), view->handle);
}

TEST_F(SwitchViewTest, OfSeveralViewsOfTheNumberTheLastFoundComesToTheFront) {
  WPObject* folder = object_at(make_dir("Twice"));
  ASSERT_TRUE(open(folder, "OPEN=CONTENTS"));
  HWND first = _wpFindViewItem(folder, VIEW_ANY, nullptr)->handle;
  HWND second = add_view_item(folder, OPEN_CONTENTS);
  HWND tree = add_view_item(folder, OPEN_TREE);  // another number: not looked at
  look_elsewhere();
  EXPECT_EQ(switch_to(folder, OPEN_CONTENTS, 1), 1u);
  EXPECT_EQ(active(), second);
  EXPECT_TRUE(m_pauses.lengths.empty());  // found at once: no pause
  // Icon views are looked for as tree views.
  look_elsewhere();
  EXPECT_EQ(switch_to(folder, OPEN_ICON, 1), 1u);
  EXPECT_EQ(active(), tree);
  EXPECT_NE(first, second);
}

TEST_F(SwitchViewTest, ARunningProgramIsReachedThroughItsSwitchEntryOnceItIsVisible) {
  fs::path letter = make_file("letter.txt");
  WPObject* file = object_at(letter);
  ASSERT_TRUE(open(file));
  ASSERT_EQ(m_desktop->launched(), std::vector<std::string>{letter.string()});
  // The started program is the file's running view, listed by its application handle.
  PVIEWITEM view = _wpFindViewItem(file, VIEW_ANY, nullptr);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->view, ULONG{OPEN_RUNNING});
  HAPP program = view->handle;
  uint32_t pid = os2::pm::application_pid(program);
  EXPECT_GE(pid, 40000u);

  // No window yet: no switch entry, and every attempt fails.
  EXPECT_EQ(WINHSWITCHFROMHAPP(program), 0u);
  EXPECT_EQ(switch_to(file, 0, 1), 0u);
  EXPECT_EQ(m_pauses.lengths.size(), 10u);

  // A hidden window has an entry, but is not switched to.
  auto window = m_desktop->add_program("letter.txt - Editor", Rect{10, 10, 300, 200}, false, WindowState::kNormal, pid);
  HSWITCH entry = WINHSWITCHFROMHAPP(program);
  ASSERT_NE(entry, 0u);
  SWCNTRL control = {};
  ASSERT_EQ(WinQuerySwitchEntry(entry, &control), 0u);
  EXPECT_EQ(control.idProcess, pid);
  EXPECT_EQ(switch_to(file, OPEN_RUNNING, 1), 0u);

  m_desktop->set_foreign_visible(window, true);
  look_elsewhere();
  EXPECT_EQ(switch_to(file, 0, 1), 1u);
  EXPECT_EQ(m_desktop->active_window(), window);

  // Opening the file again brings the program forward instead of starting another.
  look_elsewhere();
  ASSERT_TRUE(open(file));
  EXPECT_EQ(m_desktop->launched().size(), 1u);
  EXPECT_EQ(m_desktop->active_window(), window);

  // Once the program's window is gone, opening starts it anew, with a new handle.
  m_desktop->remove_program(window);
  ASSERT_TRUE(open(file));
  EXPECT_EQ(m_desktop->launched().size(), 2u);
  EXPECT_FALSE(os2::pm::is_application(program));
  view = _wpFindViewItem(file, VIEW_ANY, nullptr);
  ASSERT_NE(view, nullptr);
  EXPECT_NE(view->handle, program);
  EXPECT_EQ(_wpFindViewItem(file, VIEW_ANY, view), nullptr);  // one running view, not two
  EXPECT_EQ(m_views->close_views(*os2::wps::node_of(file)), 1u);
  EXPECT_EQ(_wpFindViewItem(file, VIEW_ANY, nullptr), nullptr);
}

}  // namespace
