// OpenObjects and the suspension it starts: the flag stays raised for 3000 ms
// after the last firing; and real objects in a real shell host, opened in
// list order.
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "host_process.h"
#include "wps/host_client.h"

namespace engine_test {
namespace {

class Objects : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    md->move_pointer(512, 384);
    Start();
  }
};

TEST_F(Objects, AnEmptyListStillSuspendsTheHookFor3000ms) {
  CONFIGBLOCK none = {};
  EXPECT_TRUE(OpenObjects(&none));
  EXPECT_EQ(*SuspendFlag, 1u);
  Advance(2999);
  EXPECT_EQ(*SuspendFlag, 1u);
  Advance(1);
  EXPECT_EQ(*SuspendFlag, 0u);
}

TEST_F(Objects, ALaterFiringRestartsTheSuspension) {
  CONFIGBLOCK none = {};
  OpenObjects(&none);
  Advance(2000);
  OpenObjects(&none);
  Advance(2999);
  EXPECT_EQ(*SuspendFlag, 1u);
  Advance(1);
  EXPECT_EQ(*SuspendFlag, 0u);
}

TEST_F(Objects, HandlesThatNameNoObjectAreSkipped) {
  // No object exists behind these handles; every one is tried and the
  // action completes.
  CONFIGBLOCK objects = {};
  const BYTE handles[14] = {1, 0, 3, 0, 2, 0, 3, 0, 3, 0, 3, 0, 0xAA, 0xBB};  // three and a half
  ASSERT_TRUE(StoreBlock(&objects, handles, sizeof(handles)));
  EXPECT_TRUE(OpenObjects(&objects));
  EXPECT_EQ(*SuspendFlag, 1u);
  FreeBlock(&objects);
}

// The quiet time after a firing ignores only pointer messages that do not
// move the pointer; a place reached by real movement acts as always.
TEST_F(Objects, APlaceReachedInTheQuietTimeActs) {
  AddProgram("Editor");
  SetList(&At(200).titles[0], {"Editor"});
  CONFIGBLOCK none = {};
  OpenObjects(&none);
  MoveTo(0, 767);
  Advance(300);
  EXPECT_EQ(Activated().size(), 1u);
  EXPECT_EQ(*SuspendFlag, 1u);  // raised again by this firing
}

// QUENVALE beside a shell host of its own (its own runtime directory, so
// the host's queue is the case's alone).
class ObjectsInTheShell : public Objects {
 protected:
  void SetUp() override {
    m_runtime.Enter();
    Objects::SetUp();
    ASSERT_TRUE(m_host.start());
  }
  void TearDown() override {
    EXPECT_EQ(m_host.stop(), std::optional<int>(0));
    Objects::TearDown();
    m_runtime.Leave();
  }
  // A folder holding one file; its handle, and that of the file.
  std::pair<HOBJECT, HOBJECT> Folder(const std::string& name) {
    std::filesystem::path dir = work_dir() / name;
    std::filesystem::create_directories(dir);
    os2_test::write_file(dir / "inside", "x");
    return {WinQueryObject(Os2Name(dir).c_str()), WinQueryObject(Os2Name(dir / "inside").c_str())};
  }

  OwnRuntimeDir m_runtime;
  wps_test::HostProcess m_host;
};

TEST_F(ObjectsInTheShell, OpenInListOrderAndAHandleNamingNothingStopsNoneAfterIt) {
  auto [a, in_a] = Folder("A");
  auto [b, in_b] = Folder("B");
  auto [c, in_c] = Folder("C");
  auto [gone, in_gone] = Folder("Gone");
  ASSERT_TRUE(a && b && c && gone);
  std::filesystem::remove_all(work_dir() / "Gone");  // deleted while the shell runs: its handle names nothing now
  CONFIGBLOCK objects = {};
  const HOBJECT handles[] = {b, 0x7fff0001, gone, a, 0, c};
  ASSERT_TRUE(StoreBlock(&objects, handles, sizeof(handles)));
  EXPECT_TRUE(OpenObjects(&objects));
  FreeBlock(&objects);
  for (HOBJECT folder : {a, b, c}) EXPECT_EQ(os2::wps::client_count_views(folder), 1u) << folder;
  EXPECT_EQ(os2::wps::client_count_views(gone), 0u);
  // Each view makes the records of what it shows as it opens, so the
  // records of the three files come in the order the folders opened.
  ULONG record_b = os2::wps::client_query_record(in_b), record_a = os2::wps::client_query_record(in_a),
        record_c = os2::wps::client_query_record(in_c);
  ASSERT_TRUE(record_a && record_b && record_c);
  EXPECT_LT(record_b, record_a);
  EXPECT_LT(record_a, record_c);
  EXPECT_EQ(*SuspendFlag, 1u);
}

}  // namespace
}  // namespace engine_test
