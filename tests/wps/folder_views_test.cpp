// Views as the shell host opens them, in process on the memory desktop:
// a folder's view is a frame in the switch list under the folder's title,
// with a live record for each object it shows; a data file goes to the
// launcher; closing a view updates the use list through the method table.
#include <gtest/gtest.h>

#include "desktop/memory_desktop.h"
#include "pm/test_support.h"
#include "shell_test_support.h"
#include "test_filter_folder.h"
#include "wps/folder_views.h"

namespace {

namespace fs = std::filesystem;

class FolderViewsTest : public wps_test::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    m_hab = WinInitialize(0);
    m_hmq = WinCreateMsgQueue(m_hab, 0);
    m_views = std::make_unique<os2::wps::FolderViews>(m_hab);
    os2::wps::set_view_opener(m_views.get());
  }
  void TearDown() override {
    os2::wps::set_view_opener(nullptr);
    m_views.reset();
    WinDestroyMsgQueue(m_hmq);
    WinTerminate(m_hab);
    ShellTest::TearDown();
  }

  // Switch-list titles of this process's programs.
  std::vector<std::string> switch_titles() {
    ULONG count = WinQuerySwitchList(m_hab, nullptr, 0);
    std::vector<char> buffer(sizeof(ULONG) + (count + 1) * sizeof(SWENTRY));
    auto* block = reinterpret_cast<PSWBLOCK>(buffer.data());
    count = WinQuerySwitchList(m_hab, block, static_cast<ULONG>(buffer.size()));
    std::vector<std::string> titles;
    for (ULONG i = 0; i < count; ++i) titles.emplace_back(block->aswentry[i].swctl.szSwtitle);
    return titles;
  }

  ULONG open_views(WPObject* object) { return m_views->count_views(*os2::wps::node_of(object)); }

  HAB m_hab = 0;
  HMQ m_hmq = 0;
  std::unique_ptr<os2::wps::FolderViews> m_views;
};

TEST_F(FolderViewsTest, OpenDefaultShowsTheFolderOnceAndCloseUpdatesTheUseList) {
  ASSERT_NE(TestFilterFolderNewClass(1, 2), nullptr);
  ASSERT_TRUE(os2::wps::set_class_replacement("WPFolder", "TestFilterFolder"));
  fs::path dir = make_dir("Projects");
  make_file("Projects/plan.txt");
  WPFolder* folder = object_at(dir);
  WPObject* plan = object_at(dir / "plan.txt");
  char open[] = "OPEN=DEFAULT";

  ASSERT_TRUE(_wpSetup(folder, open));
  ASSERT_EQ(open_views(folder), 1u);
  PVIEWITEM view = _wpFindViewItem(folder, VIEW_ANY, nullptr);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->view, ULONG{OPEN_CONTENTS});
  HWND frame = view->handle;
  EXPECT_TRUE(WinIsWindow(m_hab, frame));
  EXPECT_EQ(_wpFindViewItem(folder, VIEW_ANY, view), nullptr);
  auto titles = switch_titles();
  EXPECT_NE(std::find(titles.begin(), titles.end(), "Projects"), titles.end());

  // The object shown in the view has a live record.
  ULONG record = m_store->records().record_of(os2::wps::node_of(plan), frame);
  EXPECT_EQ(WpsObjectFromRecord(record), plan);

  // A second opening brings the same view forward.
  ASSERT_TRUE(_wpSetup(folder, open));
  EXPECT_EQ(open_views(folder), 1u);

  int deletions = wps_test::use_list_deletions();
  WinPostMsg(frame, WM_CLOSE, nullptr, nullptr);
  bool quit = false;
  os2::pm::test::pump_until_idle(m_hab, &quit);
  EXPECT_FALSE(quit);  // closing a view is not closing the shell
  EXPECT_EQ(open_views(folder), 0u);
  EXPECT_EQ(wps_test::use_list_deletions(), deletions + 1);  // the class's override ran
  EXPECT_FALSE(WinIsWindow(m_hab, frame));
  EXPECT_EQ(WpsObjectFromRecord(record), nullptr);
  titles = switch_titles();
  EXPECT_EQ(std::find(titles.begin(), titles.end(), "Projects"), titles.end());
}

TEST_F(FolderViewsTest, CloseViewsClosesEveryViewOfTheObject) {
  WPFolder* folder = object_at(make_dir("Two"));
  char contents[] = "OPEN=CONTENTS";
  char tree[] = "OPEN=TREE";
  ASSERT_TRUE(_wpSetup(folder, contents));
  ASSERT_TRUE(_wpSetup(folder, tree));
  EXPECT_EQ(open_views(folder), 2u);
  EXPECT_EQ(m_views->close_views(*os2::wps::node_of(folder)), 2u);
  EXPECT_EQ(open_views(folder), 0u);
  EXPECT_EQ(_wpFindUseItem(folder, USAGE_OPENVIEW, nullptr), nullptr);

  // A frame destroyed by other means leaves no stale item behind.
  ASSERT_TRUE(_wpSetup(folder, contents));
  PVIEWITEM view = _wpFindViewItem(folder, VIEW_ANY, nullptr);
  ASSERT_NE(view, nullptr);
  WinDestroyWindow(view->handle);
  EXPECT_EQ(open_views(folder), 0u);
}

TEST_F(FolderViewsTest, DataFileOpensThroughTheLauncher) {
  fs::path file = make_file("letter.txt");
  WPObject* object = object_at(file);
  auto* desktop = os2::desktop::memory_desktop();
  ASSERT_NE(desktop, nullptr);
  size_t before = desktop->launched().size();
  char open[] = "OPEN=DEFAULT";
  ASSERT_TRUE(_wpSetup(object, open));
  auto launched = desktop->launched();
  ASSERT_EQ(launched.size(), before + 1);
  EXPECT_EQ(launched.back(), file.string());
  // The started program is the file's running view, by its application handle.
  EXPECT_EQ(open_views(object), 1u);
  PVIEWITEM view = _wpFindViewItem(object, VIEW_ANY, nullptr);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->view, ULONG{OPEN_RUNNING});
  EXPECT_FALSE(WinIsWindow(m_hab, view->handle));
}

}  // namespace
