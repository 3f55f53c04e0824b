// Views as the shell host opens them, in process on the memory desktop:
// a folder's view is a frame in the switch list under the folder's title,
// with a live record for each object it shows; a data file goes to the
// launcher; closing a view updates the use list through the method table.
#include <gtest/gtest.h>

#include "desktop/memory_desktop.h"
#include "gpi/color.h"
#include "wps/contents_view.h"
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

  // Opens the folder's contents view and paints it; its client window.
  HWND show(WPFolder* folder) {
    char open[] = "OPEN=CONTENTS";
    EXPECT_TRUE(_wpSetup(folder, open));
    PVIEWITEM view = _wpFindViewItem(folder, VIEW_ANY, nullptr);
    if (!view) return NULLHANDLE;
    os2::pm::test::pump_until_idle(m_hab);
    HWND client = WinWindowFromID(view->handle, FID_CLIENT);
    WinUpdateWindow(client);
    return client;
  }
  // A point on the line of the object with this title, in desktop
  // coordinates; `x` from the client's left edge.
  POINTL line_of(HWND client, WPFolder* folder, const std::string& title, LONG x = 60) {
    auto titles = titles_of(folder);
    LONG line = static_cast<LONG>(std::find(titles.begin(), titles.end(), title) - titles.begin());
    RECTL r{};
    WinQueryWindowRect(client, &r);
    POINTL p{x, r.yTop - line * os2::wps::kLineHeight - os2::wps::kLineHeight / 2};
    WinMapWindowPoints(client, HWND_DESKTOP, &p, 1);
    return p;
  }
  void click(POINTL at, int times) {
    auto* desktop = os2::desktop::memory_desktop();
    desktop->move_pointer(at.x, at.y);
    for (int i = 0; i < times; ++i) {
      desktop->press_button(os2::desktop::kButton1);
      desktop->release_button(os2::desktop::kButton1);
      desktop->advance_clock(50);
    }
    os2::pm::test::pump_until_idle(m_hab);
  }
  void press(USHORT vk) {
    os2::desktop::memory_desktop()->type_key(0, vk);
    os2::pm::test::pump_until_idle(m_hab);
  }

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

// Each object's line shows its icon in front of its title: the file's
// type's icon from the icon theme, the folder's own for a folder.
TEST_F(FolderViewsTest, EachObjectShowsItsIconBesideItsTitle) {
  fs::path dir = make_dir("写真と資料");
  make_dir("写真と資料/Trips");
  make_file("写真と資料/notes.txt");
  make_file("写真と資料/旅行.png");
  fs::create_directory_symlink(dir / "Trips", dir / "Link to trips");
  WPFolder* folder = object_at(dir);
  HWND client = show(folder);
  ASSERT_NE(client, NULLHANDLE);
  auto* desktop = os2::desktop::memory_desktop();
  os2::gpi::PixelBuffer screen = desktop->screen_image();
  EXPECT_FALSE(desktop->write_screen_image(fs::path(QV_WPS_PNG_DIR) / "folder_view.png"));

  // The icon's square at the line's start, as the screen shows it.
  const os2::gpi::Rgb window = *os2::gpi::color_from_index(SYSCLR_WINDOW);
  auto icon_pixels = [&](const std::string& title) {
    POINTL at = line_of(client, folder, title, 4);
    std::vector<os2::gpi::Rgb> pixels;
    for (LONG y = at.y - os2::wps::kIconSize / 2; y < at.y + os2::wps::kIconSize / 2; ++y)
      for (LONG x = at.x; x < at.x + os2::wps::kIconSize; ++x) pixels.push_back(screen.pixel(x, y));
    return pixels;
  };
  for (const char* title : {"Trips", "notes.txt", "旅行.png", "Link to trips"}) {
    auto pixels = icon_pixels(title);
    EXPECT_GT(std::count_if(pixels.begin(), pixels.end(), [&](auto p) { return p != window; }), 30) << title;
  }
  EXPECT_NE(icon_pixels("Trips"), icon_pixels("notes.txt")) << "a folder looks like a folder";
  EXPECT_NE(icon_pixels("notes.txt"), icon_pixels("旅行.png")) << "each type its own icon";
  EXPECT_EQ(icon_pixels("Link to trips"), icon_pixels("Trips")) << "a shadow shows what it shadows";
}

TEST_F(FolderViewsTest, DoubleClickOpensTheObjectUnderThePointer) {
  os2::desktop::memory_desktop()->use_manual_clock(1000);
  fs::path dir = make_dir("Work");
  fs::path sub = make_dir("Work/Sub");
  fs::path report = make_file("Work/report.txt");
  fs::path later = make_file("Work/later.txt");
  fs::create_symlink(later, dir / "Later shadow");
  WPFolder* folder = object_at(dir);
  HWND client = show(folder);
  auto* desktop = os2::desktop::memory_desktop();
  const size_t before = desktop->launched().size();

  click(line_of(client, folder, "later.txt"), 1);
  EXPECT_EQ(desktop->launched().size(), before) << "one click only selects";
  click(line_of(client, folder, "report.txt"), 2);
  ASSERT_EQ(desktop->launched().size(), before + 1);
  EXPECT_EQ(desktop->launched().back(), report.string());

  // A shadow opens what it shadows.
  click(line_of(client, folder, "Later shadow"), 2);
  ASSERT_EQ(desktop->launched().size(), before + 2);
  EXPECT_EQ(desktop->launched().back(), later.string());
  EXPECT_EQ(open_views(object_at(later)), 1u);

  click(line_of(client, folder, "Sub"), 2);
  EXPECT_EQ(open_views(object_at(sub)), 1u) << "a folder opens as another view";
  EXPECT_TRUE(WinIsWindow(m_hab, client)) << "and this view stays";
  os2::desktop::memory_desktop()->use_real_clock();
}

TEST_F(FolderViewsTest, EnterOpensTheSelectedObjectAndArrowsMoveTheSelection) {
  fs::path dir = make_dir("Keys");
  fs::path first = make_dir("Keys/A folder");
  fs::path second = make_file("Keys/b.txt");
  WPFolder* folder = object_at(dir);
  HWND client = show(folder);
  ASSERT_EQ(titles_of(folder), (std::vector<std::string>{"A folder", "b.txt"}));
  auto* desktop = os2::desktop::memory_desktop();
  const size_t before = desktop->launched().size();

  press(VK_NEWLINE);
  EXPECT_EQ(desktop->launched().size(), before) << "nothing selected, nothing opens";
  press(VK_DOWN);
  press(VK_DOWN);
  press(VK_DOWN);  // stays on the last
  press(VK_NEWLINE);
  ASSERT_EQ(desktop->launched().size(), before + 1);
  EXPECT_EQ(desktop->launched().back(), second.string());

  press(VK_UP);
  press(VK_ENTER);
  EXPECT_EQ(open_views(object_at(first)), 1u);
  EXPECT_EQ(desktop->launched().size(), before + 1);
  EXPECT_TRUE(WinIsWindow(m_hab, client));
}

}  // namespace
