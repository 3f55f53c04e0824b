// The shell's classes over the object store, called through their method
// tables as a class library calls them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "shell_test_support.h"
#include "test_filter_folder.h"
#include "wps/path_bridge.h"

namespace {

namespace fs = std::filesystem;
using wps_test::ShellTest;

using ShellClasses = ShellTest;

// The folder object exists before its contents do: its flags read 0 until _wpPopulate runs. Four
// entries are made on disk but three titles are expected, because the dot file is left out.
TEST_F(ShellClasses, FolderFillsFromItsDirectory) {
  fs::path dir = make_dir("docs");
  make_file("docs/b.txt");
  make_file("docs/A.txt");
  make_file("docs/.hidden");
  make_dir("docs/sub");
  WPFolder* folder = object_at(dir);
  ASSERT_NE(folder, nullptr);
  EXPECT_TRUE(_somIsA(folder, _WPFolder));
  EXPECT_EQ(_wpQueryFldrFlags(folder), 0u);

  ASSERT_TRUE(_wpPopulate(folder, 0, nullptr, FALSE));
  EXPECT_EQ(titles_of(folder), (std::vector<std::string>{"A.txt", "b.txt", "sub"}));
  EXPECT_EQ(_wpQueryFldrFlags(folder), ULONG{FOI_POPULATEDWITHALL | FOI_POPULATEDWITHFOLDERS});

  WPObject* file = object_at(dir / "A.txt");
  WPObject* sub = object_at(dir / "sub");
  EXPECT_TRUE(_somIsA(file, _WPDataFile));
  EXPECT_TRUE(_somIsA(sub, _WPFolder));
  EXPECT_EQ(_wpQueryFolder(file), folder);
  EXPECT_STREQ(_wpQueryTitle(file), "A.txt");

  char name[260];
  // The size goes both ways: the room in the buffer on entry, the room needed when the call
  // refuses.
  ULONG size = sizeof name;
  ASSERT_TRUE(_wpQueryRealName(file, name, &size, TRUE));
  EXPECT_EQ(std::string(name), os2::wps::os2_name_of(dir / "A.txt").value());
  EXPECT_EQ(name[1], ':');
  size = 3;  // too small: refused, never cut short
  EXPECT_FALSE(_wpQueryRealName(file, name, &size, FALSE));
  // The last argument was FALSE, so this is the bare name: "A.txt" is 5 characters plus the
  // terminator, 6 in all.
  EXPECT_EQ(size, 6u);
}

// The store keeps the drive table between requests; a drive another
// process maps afterwards names and finds the objects from the next
// request on.
TEST_F(ShellClasses, RealNamesFollowADriveMappedByAnotherProcess) {
  fs::path dir = make_dir("mapped");
  WPObject* file = object_at(make_file("mapped/a.txt"));
  // Gives an empty string on failure, so each check can compare plain strings.
  auto real_name = [&] {
    char name[260];
    ULONG size = sizeof name;
    return _wpQueryRealName(file, name, &size, TRUE) ? std::string(name) : std::string();
  };
  std::string before = real_name();
  ASSERT_FALSE(before.empty());
  // Asking again before the mapping shows that the name is stable, so the later change can only
  // come from the new drive.
  EXPECT_EQ(real_name(), before);
  EXPECT_EQ(m_store->from_name("Q:\\a.txt"), nullptr);

  // The write has to come from another process, since the test is about a change this process did
  // not make itself. The child leaves through _exit so that it does not run the exit handlers and
  // buffered output it inherited.
  pid_t writer = ::fork();
  if (writer == 0) {
    // The host path is stored with its terminating null, hence size() + 1 below.
    std::string host = dir.string();
    ::_exit(PrfWriteProfileData(HINI_SYSTEMPROFILE, "PM_DriveTable", "Q", host.data(),
                                static_cast<ULONG>(host.size() + 1))
                ? 0
                : 1);
  }
  int status = -1;
  ASSERT_EQ(::waitpid(writer, &status, 0), writer);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(real_name(), "Q:\\a.txt");
  // Drive letter and file name both differ in case from what was mapped and created, and still
  // find the object.
  os2::wps::ObjectNode* found = m_store->from_name("q:\\A.TXT");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(static_cast<void*>(found->face), static_cast<void*>(file));
  // There is no directory Gone, so the ".." has to be resolved in the name itself rather than by
  // walking the disk.
  EXPECT_EQ(m_store->from_name("Q:\\Gone\\..\\A.TXT"), found);
}

// Walks a search in chunks through _wpclsFindObjectFirst and _wpclsFindObjectNext. 25 files with
// room for 10 give 10, 10 and 5; the short chunk still returns TRUE, and only the call after it
// returns FALSE with a count of 0.
TEST_F(ShellClasses, SearchHandsOutTensThenReportsNoMoreObjects) {
  fs::path dir = make_dir("many");
  for (int i = 0; i < 25; ++i) make_file("many/f" + std::to_string(100 + i));
  WPFolder* folder = object_at(dir);
  ASSERT_TRUE(_wpPopulate(folder, 0, nullptr, FALSE));

  // Clears the class's error first, so that the code read after the loop comes from this search.
  _wpclsSetError(_WPObject, 0);
  HFIND search = 0;
  WPObject* found[10] = {};
  ULONG count = 10;
  std::vector<ULONG> chunks;
  BOOL more = _wpclsFindObjectFirst(_WPObject, nullptr, &search, nullptr, folder, FALSE, nullptr, found, &count);
  while (more) {
    chunks.push_back(count);
    // The count is the room on entry and the number found on return, so it is set again before
    // each call; otherwise the previous result would serve as the limit.
    count = 10;
    more = _wpclsFindObjectNext(_WPObject, search, found, &count);
  }
  EXPECT_EQ(chunks, (std::vector<ULONG>{10, 10, 5}));
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(_wpclsQueryError(_WPObject), ULONG{WPERR_OBJECT_NOT_FOUND});
  EXPECT_TRUE(_wpclsFindObjectEnd(_WPObject, search));
  EXPECT_FALSE(_wpclsFindObjectEnd(_WPObject, search));  // already ended

  // An empty folder ends at once, yet still hands out a search to end.
  WPFolder* empty = object_at(make_dir("empty"));
  ASSERT_TRUE(_wpPopulate(empty, 0, nullptr, FALSE));
  _wpclsSetError(_WPObject, 0);
  count = 10;
  // The FALSE result does not mean there is nothing to release: the search handle is set and must
  // still be ended.
  EXPECT_FALSE(_wpclsFindObjectFirst(_WPObject, nullptr, &search, nullptr, empty, FALSE, nullptr, found, &count));
  EXPECT_EQ(_wpclsQueryError(_WPObject), ULONG{WPERR_OBJECT_NOT_FOUND});
  EXPECT_TRUE(_wpclsFindObjectEnd(_WPObject, search));
}

TEST_F(ShellClasses, ReplacementClassFiltersByRemovalAndRefillsAfresh) {
  ASSERT_NE(TestFilterFolderNewClass(1, 2), nullptr);
  // The replacement is set before object_at makes the folder, since the folder's class is what the
  // next steps depend on; the class name check confirms it.
  ASSERT_TRUE(os2::wps::set_class_replacement("WPFolder", "TestFilterFolder"));
  fs::path dir = make_dir("mixed");
  for (int i = 0; i < 12; ++i) make_file("mixed/note" + std::to_string(i) + ".txt");
  for (int i = 0; i < 9; ++i) make_file("mixed/image" + std::to_string(i) + ".png");
  WPFolder* folder = object_at(dir);
  ASSERT_STREQ(_somGetClassName(folder), "TestFilterFolder");

  // The pattern is in upper case and the files end in .txt, so matching has to ignore case. Of 12
  // + 9 = 21 files, 12 remain.
  wps_test::set_test_filter("*.TXT");
  ASSERT_TRUE(_wpPopulate(folder, 0, nullptr, FALSE));  // through the table: the override runs
  auto titles = titles_of(folder);
  EXPECT_EQ(titles.size(), 12u);
  for (const auto& title : titles) EXPECT_NE(title.find(".txt"), std::string::npos) << title;

  wps_test::set_test_filter("");
  _wpSetFldrFlags(folder, 0);  // marked not filled: the next fill brings everything back
  ASSERT_TRUE(_wpPopulate(folder, 0, nullptr, FALSE));
  // All 21 are back, and the 12 that were never removed are not listed twice.
  EXPECT_EQ(titles_of(folder).size(), 21u);
}

TEST_F(ShellClasses, ShadowsAreLinksToTheirObjects) {
  fs::path dir = make_dir("links");
  fs::path target = make_file("target.txt");
  fs::create_symlink(target, dir / "Shadow of target");
  // A symlink can be made without its target; gone.txt is never created, so this shadow has
  // nothing to resolve to.
  fs::create_symlink(m_root / "gone.txt", dir / "Dangling");
  WPObject* shadow = object_at(dir / "Shadow of target");
  WPObject* dangling = object_at(dir / "Dangling");
  ASSERT_TRUE(_somIsA(shadow, _WPShadow));
  EXPECT_EQ(_wpQueryShadowedObject(shadow, FALSE), object_at(target));
  EXPECT_EQ(_wpQueryShadowedObject(dangling, FALSE), nullptr);
  // A shadow is an object of its own, with a handle distinct from its target's.
  EXPECT_NE(_wpQueryHandle(shadow), _wpQueryHandle(object_at(target)));
}

TEST_F(ShellClasses, HandlesSurviveARestartOfTheStore) {
  fs::path file = make_file("keep.txt");
  WPObject* object = object_at(file);
  HOBJECT handle = _wpQueryHandle(object);
  ASSERT_NE(handle, 0u);
  EXPECT_EQ(_wpclsQueryObject(_WPObject, handle), object);
  HOBJECT desktop = _wpQueryHandle(m_store->desktop()->face);

  // A new store reads the handles back from the system profile.
  os2::wps::set_current_store(nullptr);
  // The new store is built before the assignment destroys the old one. Object pointers from the
  // old store are not used after this; only the handle numbers and the path carry over.
  m_store = std::make_unique<os2::wps::ObjectStore>(os2::wps::shell_faces());
  os2::wps::set_current_store(m_store.get());
  ASSERT_TRUE(m_store->start());
  WPObject* again = _wpclsQueryObject(_WPObject, handle);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(_wpQueryHandle(again), handle);
  EXPECT_EQ(_wpQueryHandle(m_store->from_name("<WP_DESKTOP>")->face), desktop);
  // Lookup by path must lead to the same handle as lookup by number, or the file would have been
  // given a second one.
  EXPECT_EQ(_wpQueryHandle(object_at(file)), handle);

  fs::remove(file);  // the handle stays reserved but names no object
  m_store = std::make_unique<os2::wps::ObjectStore>(os2::wps::shell_faces());
  os2::wps::set_current_store(m_store.get());
  ASSERT_TRUE(m_store->start());
  EXPECT_EQ(_wpclsQueryObject(_WPObject, handle), nullptr);
  EXPECT_EQ(_wpclsQueryObject(_WPObject, 0x12345678), nullptr);
}

TEST_F(ShellClasses, SetupStringScanAndDefaultViews) {
  WPObject* file = object_at(make_file("doc.txt"));
  WPFolder* folder = object_at(make_dir("dir"));
  // Room for 8 characters is enough for "*.txt" and its terminator, which take 6.
  char value[8];
  ULONG size = sizeof value;
  char setup[] = "TITLE=x;FILTER=*.txt;";
  char key[] = "filter";
  ASSERT_TRUE(_wpScanSetupString(file, setup, key, value, &size));
  EXPECT_STREQ(value, "*.txt");
  size = 3;
  EXPECT_FALSE(_wpScanSetupString(file, setup, key, value, &size));
  // With room for 3 the scan refuses and reports the 6 it needs, the same contract as
  // _wpQueryRealName.
  EXPECT_EQ(size, 6u);
  char missing[] = "OPEN";
  EXPECT_FALSE(_wpScanSetupString(file, setup, missing, value, &size));

  // The folder has no view of its own yet and answers CLSDEFAULTVIEW, which defers to its class:
  // contents for a folder, running for a data file.
  EXPECT_EQ(_wpQueryDefaultView(folder), ULONG{CLSDEFAULTVIEW});
  EXPECT_EQ(_wpclsQueryDefaultView(SOM_GetClass(folder)), ULONG{OPEN_CONTENTS});
  EXPECT_EQ(_wpclsQueryDefaultView(SOM_GetClass(file)), ULONG{OPEN_RUNNING});
  char choose[] = "DEFAULTVIEW=TREE";
  EXPECT_TRUE(_wpSetup(folder, choose));
  // The setup string gives this one folder its own default, which now replaces the deferral to the
  // class.
  EXPECT_EQ(_wpQueryDefaultView(folder), ULONG{OPEN_TREE});
  char bad[] = "OPEN=NOSUCHVIEW";
  // A known key with an unknown view name makes the whole setup call fail.
  EXPECT_FALSE(_wpSetup(folder, bad));
}

}  // namespace
