// The text/uri-list of a drop: which lines become host paths.
#include "desktop/x11/uri_list.h"

#include <gtest/gtest.h>

namespace {

using os2::desktop::x11::file_uri_path;
using os2::desktop::x11::parse_uri_list;

struct UriCase {
  const char* uri;
  const char* path;  // null: refused
};

// An empty host or localhost in any letter case counts as this machine. Escapes are decoded in the
// path, so a%20b%2Fc gives "a b/c" with a real slash. A cut or non-hex escape, a %00, a query or a
// fragment refuses the whole URI.
TEST(UriListTest, FileUrisBecomePathsOthersAreRefused) {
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
    // The assertion ends the test before an empty result is dereferenced.
    if (c.path) {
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
  // The comment, the http line and the blank line give nothing. The spaces around the second path
  // are dropped, and a bare \n ends a line too.
  EXPECT_EQ(parse_uri_list(text), (std::vector<std::string>{"/tmp/one", "/tmp/two", "/tmp/three"}));
  EXPECT_TRUE(parse_uri_list("").empty());
  EXPECT_TRUE(parse_uri_list("\r\n\r\n#only\r\n").empty());
}

}  // namespace

namespace {

TEST(UriListTest, OfferedListReadsBackAsThePaths) {
  const std::vector<std::string> paths = {"/tmp/a b.txt", "/home/ann/Ärger 100%/#1?x=y", "/"};
  std::string list = os2::desktop::x11::make_uri_list(paths);
  // Takes the first line with its \n. Without any \n, npos + 1 wraps to 0, the substring is empty
  // and the check fails.
  EXPECT_EQ(list.substr(0, list.find('\n') + 1), "file:///tmp/a%20b.txt\r\n");
  EXPECT_EQ(os2::desktop::x11::parse_uri_list(list), paths);
}

}  // namespace
