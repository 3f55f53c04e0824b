// The help library the build compiled with qv_add_help lies beside the
// test program, where the help manager finds it by name in any case.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "help/help_library.h"
#include "help/help_library_path.h"

namespace os2::help::test {
namespace {

TEST(HelpLibraryFile, FoundBesideTheExecutableWhateverTheCase) {
  for (const char* name : {"TEST.HLP", "test.hlp", "Test.Hlp"}) {
    auto path = find_help_library(name);
    ASSERT_TRUE(path.has_value()) << name;
    auto library = HelpLibrary::open(*path);
    ASSERT_TRUE(library.ok()) << library.error();
    ASSERT_NE(library->panel("WindowList"), nullptr);
    // The typed number selects the lookup by panel number, where the string above selects the one
    // by name.
    EXPECT_EQ(library->panel(uint16_t{1000})->title, "General help");
  }
  EXPECT_FALSE(find_help_library("MISSING.HLP").has_value());
}

TEST(HelpLibraryFile, FolderSearchTakesTheFirstFolderThatHoldsIt) {
  // Files left by an interrupted run could put a match in an earlier folder, so the tree is
  // emptied before use.
  auto root = std::filesystem::path(testing::TempDir()) / "help_search";
  std::filesystem::remove_all(root);
  for (const char* dir : {"a", "b", "c"}) std::filesystem::create_directories(root / dir);
  std::ofstream(root / "b" / "Quenvale.hlp") << "x";
  std::ofstream(root / "c" / "QUENVALE.HLP") << "y";
  // Folder a is empty and "missing" is not created; the search must pass over both. Both b and c
  // hold a match, and b wins by order although c has the exact spelling. The result keeps the
  // spelling found on disk.
  std::vector<std::string> folders{(root / "a").string(), (root / "missing").string(), (root / "b").string(),
                                   (root / "c").string()};
  EXPECT_EQ(find_in_folders("QUENVALE.HLP", folders), (root / "b" / "Quenvale.hlp").string());
  EXPECT_FALSE(find_in_folders("OTHER.HLP", folders).has_value());
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace os2::help::test
