// String handles: what goes in comes back, copies stay inside the caller's
// buffer, and deleted or foreign handles read as nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "os2.h"

namespace {

TEST(StringHandles, RoundTripAndDelete) {
  HSTR h = DrgAddStrHandle("C:\\home\\ann\\");
  ASSERT_NE(h, 0u);
  EXPECT_EQ(DrgQueryStrNameLen(h), 12u);
  char buffer[32];
  EXPECT_EQ(DrgQueryStrName(h, sizeof buffer, buffer), 12u);
  EXPECT_STREQ(buffer, "C:\\home\\ann\\");

  HSTR empty = DrgAddStrHandle("");
  EXPECT_NE(empty, 0u);
  EXPECT_NE(empty, h);
  EXPECT_EQ(DrgQueryStrNameLen(empty), 0u);

  EXPECT_TRUE(DrgDeleteStrHandle(h));
  EXPECT_FALSE(DrgDeleteStrHandle(h));  // twice
  EXPECT_EQ(DrgQueryStrNameLen(h), 0u);
  std::strcpy(buffer, "stale");
  EXPECT_EQ(DrgQueryStrName(h, sizeof buffer, buffer), 0u);
  EXPECT_STREQ(buffer, "");  // a dead handle reads as the empty string
  EXPECT_TRUE(DrgDeleteStrHandle(empty));

  EXPECT_EQ(DrgAddStrHandle(nullptr), 0u);
  EXPECT_FALSE(DrgDeleteStrHandle(0));
  EXPECT_FALSE(DrgDeleteStrHandle(0x12345678));  // never one of ours
}

TEST(StringHandles, QueryCopiesAtMostBufferLessOne) {
  HSTR h = DrgAddStrHandle("abcdef");
  struct Row {
    ULONG cb;
    ULONG copied;
    const char* text;  // null: the buffer is not touched
  };
  const Row rows[] = {
      {0, 0, nullptr},     // no room at all
      {1, 0, ""},          // room for the terminator only
      {4, 3, "abc"},       // short
      {6, 5, "abcde"},     // one short of the whole
      {7, 6, "abcdef"},    // exact
      {20, 6, "abcdef"},   // ample
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.cb);
    char buffer[24];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(DrgQueryStrName(h, row.cb, buffer), row.copied);
    if (row.text) {
      EXPECT_STREQ(buffer, row.text);
    }
    for (ULONG i = row.cb; i < sizeof buffer; ++i) ASSERT_EQ(buffer[i], '#') << "written past cbBuffer at " << i;
  }
  EXPECT_EQ(DrgQueryStrName(h, 10, nullptr), 0u);
  DrgDeleteStrHandle(h);
}

}  // namespace
