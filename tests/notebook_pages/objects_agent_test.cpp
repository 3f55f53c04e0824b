// The Objects page with real objects: the shell host runs with VINTREL's
// agent registered by TOLVANE, so files have objects, dragged objects are
// found through HObjectFromID, and the list shows QueryPathTitle's text
// after a refresh.
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "host_process.h"
#include "list_box_routines.h"
#include "objects_fixture.h"
#include "program_run.h"
#include "vintrel.h"
#include "wps/host_client.h"

namespace pages_test {
namespace {

namespace fs = std::filesystem;

class ObjectsWithAgent : public ObjectsTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    // Queue endpoints of this case only.
    const char* old = getenv("XDG_RUNTIME_DIR");
    if (old) oldRuntime = old;
    runtime = work_dir().parent_path() / "run";
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ASSERT_EQ(agent_test::run_program("tolvane", {"i"}).status, 1);
    host.emplace();
    ASSERT_TRUE(host->start());
    ASSERT_TRUE(AgentServes());
    StartPages();
    page = ObjectsPage();
    ASSERT_NE(page, NULLHANDLE);
    box = Item(page, ID_OBJECTLIST);
  }
  void TearDown() override {
    // QUENVALE ends before the shell does, and the shell before the case's
    // folders go.
    os2::pm::set_file_dialog_script({});
    if (started) Stop();
    if (host) {
      EXPECT_EQ(host->stop(), std::optional<int>(0));
    }
    host.reset();
    PagesTest::TearDown();
    if (oldRuntime)
      setenv("XDG_RUNTIME_DIR", oldRuntime->c_str(), 1);
    else
      unsetenv("XDG_RUNTIME_DIR");
  }

  // The agent's server thread starts just after the shell builds its class.
  static bool AgentServes() {
    for (int tries = 0; tries < 500; tries++) {
      CHAR name[QPT_BUFFER_SIZE];
      if (QueryPathTitle(1, FALSE, FALSE, name) == 1) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));  // another process; not the layer's clock
    }
    return false;
  }
  static std::string PathTitle(HOBJECT object) {
    CHAR name[QPT_BUFFER_SIZE] = "";
    QueryPathTitle(object, FALSE, FALSE, name);
    return name;
  }
  fs::path MakeFile(const std::string& relative) {
    fs::path file = work_dir() / relative;
    fs::create_directories(file.parent_path());
    os2_test::write_file(file, "x");
    return file;
  }
  void RefreshByClick() { Click(Item(page, 200)); }

  std::optional<wps_test::HostProcess> host;
  fs::path runtime;
  std::optional<std::string> oldRuntime;
};

TEST_F(ObjectsWithAgent, ADroppedFileShowsItsPathAndTitleAfterARefresh) {
  fs::path file = MakeFile("Notes.txt");
  std::string folder = engine_test::Os2Name(work_dir()) + "\\";
  // Named in another case than the host file: found all the same.
  Drop({{kFileRmf, folder, "NOTES.TXT"}});
  ASSERT_EQ(Items(box), std::vector<std::string>{folder + "NOTES.TXT"});
  std::vector<HOBJECT> handles = Handles(Entry());
  ASSERT_EQ(handles.size(), 1u);
  EXPECT_NE(handles[0], NULLHANDLE);
  EXPECT_EQ(handles[0], WinQueryObject(engine_test::Os2Name(file).c_str()));

  RefreshByClick();
  EXPECT_EQ(Items(box), std::vector<std::string>{PathTitle(handles[0])});
  EXPECT_EQ(Items(box)[0], folder + "Notes.txt");
  EXPECT_EQ(Handles(Entry()), handles);
}

TEST_F(ObjectsWithAgent, ObjectsDroppedTogetherAreAddedInDragOrder) {
  fs::path dir = work_dir() / "Shelf";
  fs::path a = MakeFile("Shelf/a.txt"), b = MakeFile("Shelf/b.txt"), c = MakeFile("Shelf/c.txt");
  HOBJECT folder = WinQueryObject(engine_test::Os2Name(dir).c_str());
  ASSERT_NE(folder, NULLHANDLE);
  ASSERT_TRUE(WinSetObjectData(folder, "OPEN=DEFAULT"));  // container records exist while the view is open
  HOBJECT objects[3] = {WinQueryObject(engine_test::Os2Name(c).c_str()),
                        WinQueryObject(engine_test::Os2Name(a).c_str()),
                        WinQueryObject(engine_test::Os2Name(b).c_str())};
  std::vector<DragItemSpec> items;
  for (HOBJECT object : objects) {
    ULONG record = os2::wps::client_query_record(object);
    ASSERT_NE(record, 0u);
    items.push_back({kObjectRmf, "", "", record});
  }
  items.push_back({kObjectRmf, "", "", 0xdeadbeef});  // no such record: skipped
  Drop(items);
  EXPECT_EQ(Items(box), (std::vector<std::string>{PathTitle(objects[0]), PathTitle(objects[1]),
                                                 PathTitle(objects[2])}));
  EXPECT_EQ(Handles(Entry()), (std::vector<HOBJECT>{objects[0], objects[1], objects[2]}));
  os2::wps::client_close_views(folder);
}

TEST_F(ObjectsWithAgent, AddTakesTheChosenFilesWithTheirObjects) {
  fs::path second = MakeFile("second.txt"), first = MakeFile("first.txt");
  Answer({true, {"second.txt", "first.txt"}});
  Key(box, 0, VK_INSERT);
  ASSERT_EQ(requests.size(), 1u);
  std::vector<std::string> names{engine_test::Os2Name(second), engine_test::Os2Name(first)};
  EXPECT_EQ(Items(box), names);
  std::vector<HOBJECT> expected{WinQueryObject(names[0].c_str()), WinQueryObject(names[1].c_str())};
  EXPECT_NE(expected[0], NULLHANDLE);
  EXPECT_NE(expected[1], NULLHANDLE);
  EXPECT_EQ(Handles(Entry()), expected);
}

TEST_F(ObjectsWithAgent, ChangingTheEntryReloadsTheList) {
  fs::path file = MakeFile("plan.txt"), deleted = MakeFile("gone.txt");
  HOBJECT object = WinQueryObject(engine_test::Os2Name(file).c_str());
  HOBJECT gone = WinQueryObject(engine_test::Os2Name(deleted).c_str());
  ASSERT_NE(object, NULLHANDLE);
  ASSERT_NE(gone, NULLHANDLE);
  ASSERT_EQ(PathTitle(gone), engine_test::Os2Name(deleted));
  fs::remove(deleted);  // while the shell runs
  // The second was never any object's, the third's file is gone.
  SetHandles(&At(200).objects[0], {object, 0x7fff0001, gone});
  SetHandles(&At(204).objects[TS_CTRL], {object});
  RefreshByClick();
  EXPECT_EQ(Items(box), std::vector<std::string>{PathTitle(object)});
  ClickItem(box, 0);
  Click(Item(page, 204));
  EXPECT_TRUE(Items(box).empty());
  Click(Item(page, ID_TRIGGER_CTRL));
  EXPECT_EQ(Items(box), std::vector<std::string>{PathTitle(object)});
  // An object without a text is not shown, and leaves the list at the next
  // change.
  Click(Item(page, ID_TRIGGER_CTRL));
  Click(Item(page, 200));
  Drop({{kFileRmf, engine_test::Os2Name(work_dir()) + "\\", "plan.txt"}});
  EXPECT_EQ(Handles(At(200).objects[0]), (std::vector<HOBJECT>{object, object}));
}

}  // namespace
}  // namespace pages_test
