// FFolder in an in-process shell on the memory desktop, as the shell host
// uses it when FFolder stands in for WPFolder: its lifecycle through setup
// strings, views and the search, the accessors, and the method trace.
#include <gtest/gtest.h>

#include <algorithm>

#include "ffolder.h"
#include "pm/test_support.h"
#include "shell_test_support.h"
#include "wps/folder_views.h"

namespace {

namespace fs = std::filesystem;

// Runs FFolder in place of WPFolder inside the test process and checks it from outside. Each test
// makes a folder of files, drives it through setup strings, wpPopulate or the accessors, and reads
// back the filter, the filtered flag, the titles still shown or the trace output. Views are real
// FolderViews windows on this thread's message queue, so closing one takes effect only once
// messages are pumped. The replacement must be registered before a folder object is made, which
// make_folder confirms by the class name.
class FFolderTest : public wps_test::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_NE(FFolderNewClass(1, 2), nullptr);
    ASSERT_TRUE(os2::wps::set_class_replacement("WPFolder", "FFolder"));
    m_hab = WinInitialize(0);
    m_hmq = WinCreateMsgQueue(m_hab, 0);
    m_views = std::make_unique<os2::wps::FolderViews>(m_hab);
    os2::wps::set_view_opener(m_views.get());
  }
  void TearDown() override {
    // A failed ASSERT in the trace test returns before its own reset, so tracing is switched off
    // here too.
    SOM_TraceLevel = 0;
    // The shell holds a plain pointer to m_views, so it is cleared before the views are destroyed;
    // they in turn go before the queue and anchor block they were set up with.
    os2::wps::set_view_opener(nullptr);
    m_views.reset();
    WinDestroyMsgQueue(m_hmq);
    WinTerminate(m_hab);
    ShellTest::TearDown();
  }

  WPFolder* make_folder(const std::vector<std::string>& titles) {
    fs::path dir = make_dir("Filtered");
    for (const auto& title : titles) make_file("Filtered/" + title);
    WPFolder* folder = object_at(dir);
    EXPECT_STREQ(_somGetClassName(folder), "FFolder");
    return folder;
  }

  std::vector<std::string> sorted_titles(WPFolder* folder) {
    auto titles = titles_of(folder);
    std::sort(titles.begin(), titles.end());
    return titles;
  }

  // WM_CLOSE is posted, not sent: without the pumping the view would still be open when the caller
  // checks the folder. A failed ASSERT here leaves only this helper, not the test.
  void close_last_view(WPFolder* folder) {
    PVIEWITEM view = _wpFindViewItem(folder, VIEW_ANY, nullptr);
    ASSERT_NE(view, nullptr);
    WinPostMsg(view->handle, WM_CLOSE, nullptr, nullptr);
    os2::pm::test::pump_until_idle(m_hab);
  }

  HAB m_hab = 0;
  HMQ m_hmq = 0;
  std::unique_ptr<os2::wps::FolderViews> m_views;
};

enum class Action { None, Setup, Populate, CloseView };

// One row of the lifecycle table: an action and the state the folder must show after it.
struct Step {
  const char* what;
  Action action;
  const char* setup;        // for Action::Setup
  const char* filter;       // expected afterwards; nullptr: no filter
  BOOL filtered;            // expected afterwards
  std::vector<std::string> shown;  // expected contents, sorted
};

// The steps share one folder and each starts from what the one before left, so their order
// matters. Setting a filter only stores it and clears the flag; the next opening applies it. For
// example, FILTER=NOTE? leaves four titles shown, and the following OPEN=DEFAULT cuts them to NOTE
// and Notes: the ? may match nothing, case is ignored, and "NOTES 2" is too long. Closing the last
// view drops the filter but not the reduced contents, which the next opening refills.
TEST_F(FFolderTest, LifecycleThroughSetupStringsViewsAndTheSearch) {
  const std::vector<std::string> all = {"Disk 1: Data", "NOTE", "NOTES 2", "Notes", "letter.txt"};
  WPFolder* folder = make_folder(all);
  ASSERT_TRUE(_wpPopulate(folder, 0, nullptr, FALSE));
  const Step steps[] = {
      {"made ready", Action::None, nullptr, nullptr, TRUE, all},
      {"filling without a filter", Action::Populate, nullptr, nullptr, TRUE, all},
      {"a filter waits for the next view", Action::Setup, "FILTER=*.*", "*.*", FALSE, all},
      {"opening fills and filters", Action::Setup, "OPEN=DEFAULT", "*.*", TRUE, {"NOTE", "NOTES 2", "Notes", "letter.txt"}},
      {"a new filter with the view open", Action::Setup, "FILTER=NOTE?", "NOTE?", FALSE,
       {"NOTE", "NOTES 2", "Notes", "letter.txt"}},
      {"the next view request filters afresh", Action::Setup, "OPEN=DEFAULT", "NOTE?", TRUE, {"NOTE", "Notes"}},
      {"other keys leave the filter", Action::Setup, "DEFAULTVIEW=CONTENTS", "NOTE?", TRUE, {"NOTE", "Notes"}},
      {"filling again keeps filtering", Action::Populate, nullptr, "NOTE?", TRUE, {"NOTE", "Notes"}},
      {"the last view closes", Action::CloseView, nullptr, nullptr, FALSE, {"NOTE", "Notes"}},
      {"reopening shows everything", Action::Setup, "OPEN=DEFAULT", nullptr, FALSE, all},
      {"an empty pattern keeps empty titles only", Action::Setup, "FILTER=;OPEN=DEFAULT", "", TRUE, {}},
      {"closing again drops it", Action::CloseView, nullptr, nullptr, FALSE, {}},
      {"and the next view refills", Action::Setup, "OPEN=DEFAULT", nullptr, FALSE, all},
  };
  Environment* ev = somGetGlobalEnvironment();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    char setup[128] = {};
    switch (step.action) {
      case Action::None: break;
      case Action::Setup:
        // _wpSetup gets a writable copy, as the table's strings are constants; text past 127 bytes
        // would be cut.
        std::snprintf(setup, sizeof setup, "%s", step.setup);
        ASSERT_TRUE(_wpSetup(folder, setup));
        break;
      case Action::Populate: ASSERT_TRUE(_wpPopulate(folder, 0, nullptr, FALSE)); break;
      case Action::CloseView: close_last_view(folder); break;
    }
    // No filter and an empty one differ: a null pointer shows everything, while "" keeps none of
    // these titles. The two cases therefore need separate checks.
    PSZ filter = __get_filter(folder, ev);
    if (step.filter)
      EXPECT_STREQ(filter, step.filter);
    else
      EXPECT_EQ(filter, nullptr);
    EXPECT_EQ(__get_filtered(folder, ev), step.filtered);
    std::vector<std::string> shown = step.shown;
    // Sorted by byte value like the actual titles, so capitals come before small letters and the
    // order written in the table doesn't matter.
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(sorted_titles(folder), shown);
  }
}

// A plain * keeps neither the title with a backslash nor the one with a colon; the pattern must
// contain the separator or drive itself. Of the three titles * keeps only "plain", and c:* finds
// "C:drive" whatever the case.
TEST_F(FFolderTest, TitlesWithSeparatorsOrDrivesFollowTheirComponents) {
  WPFolder* folder = make_folder({"A\\B", "C:drive", "plain"});
  const struct {
    const char* setup;
    std::vector<std::string> kept;
  } rows[] = {
      {"FILTER=*;OPEN=DEFAULT", {"plain"}},
      {"FILTER=*\\*;OPEN=DEFAULT", {"A\\B"}},
      {"FILTER=c:*;OPEN=DEFAULT", {"C:drive"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.setup);
    char setup[64];
    std::snprintf(setup, sizeof setup, "%s", row.setup);
    ASSERT_TRUE(_wpSetup(folder, setup));
    EXPECT_EQ(sorted_titles(folder), row.kept);
    // Closing drops the filter and makes the next opening refill the folder, so each row starts
    // from all three titles.
    close_last_view(folder);
  }
}

// With 42 objects, 25 to keep and 17 to drop, the search has to go on well past its first matches.
// The capital pattern against small .txt endings also shows that case is ignored.
TEST_F(FFolderTest, ManyObjectsAreFilteredAcrossSearchChunks) {
  std::vector<std::string> titles;
  for (int i = 0; i < 25; ++i) titles.push_back("keep" + std::to_string(i) + ".txt");
  for (int i = 0; i < 17; ++i) titles.push_back("drop" + std::to_string(i) + ".png");
  WPFolder* folder = make_folder(titles);
  char setup[] = "FILTER=*.TXT;OPEN=DEFAULT";
  ASSERT_TRUE(_wpSetup(folder, setup));
  auto shown = titles_of(folder);
  EXPECT_EQ(shown.size(), 25u);
  // Searching from position 0 backwards can match only at the start, so this is a prefix test.
  for (const auto& title : shown) EXPECT_EQ(title.rfind("keep", 0), 0u) << title;
}

TEST_F(FFolderTest, AccessorsStoreWhatTheyAreGiven) {
  WPFolder* folder = make_folder({});
  Environment* ev = somGetGlobalEnvironment();
  char pattern[] = "x*";
  __set_filter(folder, ev, pattern);
  EXPECT_EQ(__get_filter(folder, ev), pattern);  // the pointer itself, not a copy
  __set_filtered(folder, ev, 0x100);             // only the low byte is kept
  EXPECT_EQ(__get_filtered(folder, ev), FALSE);
  // The low byte of 0x101 is 1, while that of 0x100 above is 0.
  __set_filtered(folder, ev, 0x101);
  EXPECT_EQ(__get_filtered(folder, ev), TRUE);
  // The folder holds the address of the local array, so it is cleared before the array goes out of
  // scope; TearDown still runs after that.
  __set_filter(folder, ev, nullptr);
}

TEST_F(FFolderTest, MethodsPrintTheirTraceLineWhenTracing) {
  WPFolder* folder = make_folder({"Notes"});
  testing::internal::CaptureStdout();
  ASSERT_TRUE(_wpPopulate(folder, 0, nullptr, FALSE));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  SOM_TraceLevel = 1;
  testing::internal::CaptureStdout();
  ASSERT_TRUE(_wpPopulate(folder, 0, nullptr, FALSE));
  // Reset before the output is collected, so that only the one wpPopulate call is traced. The
  // checks look for two pieces of the line and leave open what stands between and before them.
  SOM_TraceLevel = 0;
  std::string trace = testing::internal::GetCapturedStdout();
  EXPECT_NE(trace.find("ffolder.cpp\": "), std::string::npos) << trace;
  EXPECT_NE(trace.find(":\tIn FFolder:ffolder_wpPopulate \n"), std::string::npos) << trace;
}

}  // namespace
