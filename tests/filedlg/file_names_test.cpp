// File-name pieces of the file dialog: wildcard patterns and the folder a
// pattern points into.
#include <gtest/gtest.h>

#include "pm/filedlg/file_names.h"
#include "temp_tree.h"

namespace {

using namespace os2::pm::filedlg;

// Each row is a pattern, a name and whether they match: an asterisk may stand for nothing, a
// question mark needs exactly one character, and an empty pattern matches only an empty name.
TEST(FileNames, WildcardMatchTable) {
  struct Row {
    const char* pattern;
    const char* name;
    bool match;
  };
  const Row rows[] = {
      {"*", "anything.txt", true},     {"*", "", true},
      {"*.txt", "a.txt", true},        {"*.txt", "A.TXT", true},  // any case
      {"*.txt", "a.txt.bak", false},   {"*.txt", "txt", false},
      {"a?c", "abc", true},            {"a?c", "ac", false},
      {"*a*b*", "xxaxxbxx", true},     {"*a*b", "xxaxxbxxb", true},
      {"*a*b", "xxaxxbxxc", false},    {"data.*", "data.", true},
      {"?", "", false},                {"", "", true},
      {"", "a", false},
  };
  // The row is printed on failure, and the loop goes on to the rest.
  for (const Row& row : rows)
    EXPECT_EQ(wildcard_match(row.pattern, row.name), row.match) << row.pattern << " / " << row.name;
  EXPECT_TRUE(has_wildcards("*.txt"));
  EXPECT_TRUE(has_wildcards("a?"));
  EXPECT_FALSE(has_wildcards("C:\\a.txt"));
}

TEST(FileNames, PatternFolder) {
  testtree::TempTree tree;
  auto docs = testtree::TempTree::on_c(tree.folder("docs"));
  auto root = testtree::TempTree::on_c(tree.root());
  struct Row {
    std::string name;
    std::string folder;
    std::string pattern;
  };
  // A name without a folder stays in docs, ".." climbs from docs to the tree's root, and a leading
  // backslash starts at the root of the drive.
  const Row rows[] = {
      {"*.txt", docs, "*.txt"},
      {"..\\a*", root, "a*"},
      {"\\*.cfg", "C:\\", "*.cfg"},
      {root + "\\DOCS\\?.txt", docs, "?.txt"},  // the folder takes the host's case
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto filter = split_filter(docs, row.name);
    // The filter is dereferenced below, so a refused name ends the test here.
    ASSERT_TRUE(filter);
    EXPECT_EQ(filter->folder, row.folder);
    EXPECT_EQ(filter->pattern, row.pattern);
  }
}

}  // namespace
