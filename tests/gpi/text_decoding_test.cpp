// Decoding of the bytes programs pass as text.
#include <gtest/gtest.h>

#include "gpi/utf8.h"

namespace os2::gpi::test {
namespace {

TEST(TextDecodingTest, DecodesUtf8AndKeepsStrayBytesAsLatin1) {
  struct Case {
    std::string bytes;
    std::u32string expected;
  };
  const Case cases[] = {
      {"Save", U"Save"},
      {"\xc3\xa9t\xc3\xa9", U"\u00e9t\u00e9"},
      {"\xe2\x82\xac", U"\u20ac"},
      {"\xf0\x9f\x98\x80", U"\U0001f600"},
      {"caf\xe9", U"caf\u00e9"},                // a lone Latin-1 byte
      {"\xe2\x82", U"\u00e2\u0082"},            // cut short
      {"\xc0\xaf", U"\u00c0\u00af"},            // overlong
      {"\xed\xa0\x80", U"\u00ed\u00a0\u0080"},  // a surrogate
      {"\xc3(", U"\u00c3("},                    // a lead without its continuation
  };
  for (const Case& c : cases) EXPECT_EQ(decode_utf8(c.bytes), c.expected) << c.bytes;
}

}  // namespace
}  // namespace os2::gpi::test
