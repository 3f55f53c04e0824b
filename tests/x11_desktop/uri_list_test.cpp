// The text/uri-list of a drop: which lines become host paths.
#include "desktop/uri_list.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using os2::desktop::file_uri_path;
using os2::desktop::parse_uri_list;

struct UriCase {
  const char* uri;
  const char* path;  // null: refused
};

TEST(UriListTest, FileUrisBecomePathsOthersAreRefused) {
  // The host must be empty or match localhost as a whole, in either case, so localhost.evil is
  // refused despite its prefix. Escapes become raw bytes: %2F turns into a slash inside the path
  // and %C3%A9 into two UTF-8 bytes. A cut escape, a NUL byte or an unescaped ? or # refuses the
  // whole URI.
  const UriCase cases[] = {
      {"file:///home/ann/notes.txt", "/home/ann/notes.txt"},
      {"file://localhost/home/ann/notes.txt", "/home/ann/notes.txt"},
      {"FILE://LocalHost/tmp/x", "/tmp/x"},
      {"file:///tmp/a%20b%2Fc", "/tmp/a b/c"},
      {"file:///tmp/caf%C3%A9", "/tmp/caf\xc3\xa9"},
      {"file:///tmp/100%25", "/tmp/100%"},
      {"file:///", "/"},
      {"file://otherhost/etc/passwd", nullptr},
      {"file://localhost.evil/etc", nullptr},
      {"file:relative/path", nullptr},
      {"file://", nullptr},
      {"http://localhost/file.txt", nullptr},
      {"smb://server/share/f", nullptr},
      {"file:///tmp/bad%2", nullptr},
      {"file:///tmp/bad%zz", nullptr},
      {"file:///tmp/nul%00byte", nullptr},
      {"file:///tmp/q?x=1", nullptr},
      {"file:///tmp/f#frag", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    auto got = file_uri_path(c.uri);
    if (c.path) {
      // Stops the test here on a refusal, because the next line dereferences the result.
      ASSERT_TRUE(got) << c.uri;
      EXPECT_EQ(*got, c.path) << c.uri;
    } else {
      EXPECT_FALSE(got) << c.uri << " gave " << got.value_or("");
    }
  }
}

TEST(UriListTest, LinesCommentsAndLineEndings) {
  std::string text =
      "# dragged from a file manager\r\n"
      "file:///tmp/one\r\n"
      "http://example.org/ignored\r\n"
      "\r\n"
      "  file:///tmp/two  \n"
      "file:///tmp/three";  // no final line end
  EXPECT_EQ(parse_uri_list(text), (std::vector<std::string>{"/tmp/one", "/tmp/two", "/tmp/three"}));
  EXPECT_TRUE(parse_uri_list("").empty());
  // Lines that hold no file give an empty list, just as empty text does.
  EXPECT_TRUE(parse_uri_list("\r\n\r\n#only\r\n").empty());
}

}  // namespace

namespace {

TEST(UriListTest, OfferedListReadsBackAsThePaths) {
  // Left unescaped, the # and ? would get the second path refused on reading, and its % would
  // start a bad escape.
  const std::vector<std::string> paths = {"/tmp/a b.txt", "/home/ann/Ärger 100%/#1?x=y", "/"};
  std::string list = os2::desktop::make_uri_list(paths);
  EXPECT_EQ(list.substr(0, list.find('\n') + 1), "file:///tmp/a%20b.txt\r\n");
  EXPECT_EQ(os2::desktop::parse_uri_list(list), paths);
}

// Random lists of random sizes, with refused lines among the files:
// bounded at a random number of paths, the list is refused exactly when it
// holds more, and is otherwise the paths it was made of.
TEST(UriListTest, RandomListsAgainstTheirBound) {
  // The fixed seed makes a failing run repeatable.
  std::mt19937 random(24);
  const char* refused[] = {"http://example.org/x", "# a comment", "file://other/x", "", "file:///bad%2"};
  for (int run = 0; run < 300; ++run) {
    size_t files = random() % (run % 10 == 0 ? 3000 : 40);
    std::vector<std::string> paths;
    std::string list;
    for (size_t i = 0; i < files; ++i) {
      if (random() % 4 == 0) list += std::string(refused[random() % 5]) + "\r\n";
      // Numbers can repeat within a list, so duplicates must survive parsing, in order.
      paths.push_back("/tmp/f" + std::to_string(random() % 100000) + (random() % 2 ? " x" : ""));
      list += os2::desktop::make_uri_list({paths.back()});
    }
    // Refused lines go in only ahead of a file, so the two characters cut are the last file's line
    // end. An empty list is skipped because size() - 2 would wrap around.
    if (random() % 2 && !list.empty()) list.erase(list.size() - 2);  // no line end after the last
    // Ranges from 0 to files + 1: with 3 files, bounds 0 to 2 must refuse and 3 and 4 accept.
    // Refused lines do not count toward it.
    size_t bound = random() % (files + 2);
    SCOPED_TRACE(std::to_string(files) + " files, bound " + std::to_string(bound));
    EXPECT_EQ(parse_uri_list(list), paths);
    auto bounded = parse_uri_list(list, bound);
    ASSERT_EQ(bounded.has_value(), files <= bound);
    if (bounded) {
      EXPECT_EQ(*bounded, paths);
    }
  }
}

}  // namespace
