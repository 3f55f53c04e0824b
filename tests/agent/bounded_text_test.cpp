// append_bounded: what the agent writes into its 4,096-byte block and what
// QueryPathTitle copies into the caller's 520 bytes never runs past the end,
// and a cut never leaves half a character.
#include <gtest/gtest.h>

#include <cstring>

#include "bounded_text.h"

namespace {

struct Case {
  size_t size;        // the buffer's size
  const char* first;  // written first
  const char* then;   // appended
  const char* expected;
};

const Case kCases[] = {
    {20, "C:\\DESKTOP", "\\Notes", "C:\\DESKTOP\\Notes"},
    {17, "C:\\DESKTOP", "\\Notes", "C:\\DESKTOP\\Notes"},  // exactly fits with its NUL
    {16, "C:\\DESKTOP\\", "Notes", "C:\\DESKTOP\\Note"},
    {8, "abcdefghij", "", "abcdefg"},
    {8, "abcdefg", "xyz", "abcdefg"},                      // full: nothing more
    {1, "abc", "def", ""},
    {6, "ab", "c\xc3\xa9", "abc\xc3\xa9"},                 // a two-byte character that fits
    {5, "ab", "c\xc3\xa9", "abc"},                         // one that does not: left out whole
    {6, "ab", "\xe2\x82\xac\xe2\x82\xac", "ab\xe2\x82\xac"},  // three-byte characters
    {5, "ab", "\xe2\x82\xac", "ab"},
};

TEST(BoundedText, CutsAtTheBufferAndAtCharacterBoundaries) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.size << " \"" << c.first << "\" + \"" << c.then << '"');
    char buffer[32];
    std::memset(buffer, '#', sizeof buffer);
    size_t used = append_bounded(buffer, c.size, 0, c.first);
    used = append_bounded(buffer, c.size, used, c.then);
    EXPECT_STREQ(buffer, c.expected);
    EXPECT_EQ(used, std::strlen(c.expected));
    for (size_t i = c.size; i < sizeof buffer; ++i) ASSERT_EQ(buffer[i], '#') << i;
  }
}

}  // namespace
