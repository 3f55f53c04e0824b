// What the file dialog lists of a folder, and the drives it offers.
#include <gtest/gtest.h>

#include "pm/filedlg/folder_listing.h"
#include "temp_tree.h"

namespace {

using os2::pm::filedlg::list_folder;
using testtree::TempTree;

TEST(FolderListing, SortedAnyCaseWithParentFirstAndHiddenLeftOut) {
  TempTree tree;
  for (const char* f : {"b.txt", "A.txt", "c.TXT", ".hidden", "Zeta/x", "alpha/x", ".git/x"}) tree.file(f);
  auto listing = list_folder(TempTree::on_c(tree.root()));
  EXPECT_EQ(listing.folders, (std::vector<std::string>{"..", "alpha", "system", "Zeta"}));  // system: the tree's own
  EXPECT_EQ(listing.files, (std::vector<std::string>{"A.txt", "b.txt", "c.TXT"}));
  // The same folder named in another case lists the same.
  std::string upper = TempTree::on_c(tree.root());
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(list_folder(upper).files, listing.files);
}

TEST(FolderListing, DriveRootHasNoParentAndMissingFolderIsEmpty) {
  TempTree tree;
  tree.file("top.txt");
  TempTree::map_drive("D", tree.root());
  auto root = list_folder("D:\\");
  EXPECT_EQ(root.folders, (std::vector<std::string>{"system"}));  // the tree's own system directory
  EXPECT_EQ(root.files, (std::vector<std::string>{"top.txt"}));
  auto missing = list_folder("D:\\no such folder");
  EXPECT_TRUE(missing.folders.empty());
  EXPECT_TRUE(missing.files.empty());
  auto drives = os2::pm::filedlg::drive_names();
  EXPECT_EQ(drives, (std::vector<std::string>{"C:", "D:"}));
}

}  // namespace
