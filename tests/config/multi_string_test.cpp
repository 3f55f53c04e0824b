// Multi-strings: the encoding, the bounded walk over any bytes, and the
// repair of values that lack their terminating empty string.
#include <gtest/gtest.h>

#include "config_fixture.h"

namespace config_test {
namespace {

std::vector<std::string> Walk(const CONFIGBLOCK& block) {
  std::vector<std::string> out;
  MSCURSOR cursor;
  MultiStringBegin(&cursor, &block);
  // The guard turns a cursor that fails to stop into a failed comparison instead of an endless
  // loop.
  for (int guard = 0; guard < 100 && *MultiStringCurrent(&cursor); guard++) {
    out.push_back(MultiStringCurrent(&cursor));
    MultiStringAdvance(&cursor);
  }
  // The end is sticky.
  MultiStringAdvance(&cursor);
  EXPECT_STREQ(MultiStringCurrent(&cursor), "");
  return out;
}

TEST(MultiString, EncodesEachStringWithItsZeroAndOneMoreZero) {
  CONFIGBLOCK block = {};
  SetList(&block, {"Editor", "Mail"});
  // 6 + 1 bytes for "Editor", 4 + 1 for "Mail" and 1 closing zero make 13.
  EXPECT_EQ(block.size, 13u);
  EXPECT_EQ(BlockBytes(block), MultiBytes({"Editor", "Mail"}));
  SetList(&block, {"A", "Bc"});
  EXPECT_EQ(BlockBytes(block), (Bytes{0x41, 0, 0x42, 0x63, 0, 0}));
  SetList(&block, {});
  // An empty list still occupies one byte, so a block with data can hold no strings, just like a
  // freed one.
  EXPECT_EQ(BlockBytes(block), (Bytes{0}));
  EXPECT_FALSE(MultiStringHasStrings(&block));
  FreeBlock(&block);
  EXPECT_FALSE(MultiStringHasStrings(&block));
}

// Each row: the bytes of a block (as another program might have stored
// them), what a reader sees, and the bytes after repair.
struct WalkCase {
  const char* name;
  Bytes bytes;
  std::vector<std::string> strings;
  Bytes repaired;
};

TEST(MultiString, ReadersNeverLeaveTheBlockAndRepairAddsTheMissingZeros) {
  // A string without its zero inside the block is invisible to readers: {'A', 0, 'B'} yields only
  // "A". Repair keeps the cut 'B' and adds two zeros, one to end the string and one to end the
  // list. A block that already contains an empty string stays as it is, even with bytes after it.
  const WalkCase cases[] = {
      {"well formed", {'A', 0, 'B', 'c', 0, 0}, {"A", "Bc"}, {'A', 0, 'B', 'c', 0, 0}},
      {"single zero", {0}, {}, {0}},
      {"first byte zero", {0, 'X', 0, 0}, {}, {0, 'X', 0, 0}},
      {"last string complete", {'A', 0}, {"A"}, {'A', 0, 0}},
      {"last string cut", {'A', 0, 'B'}, {"A"}, {'A', 0, 'B', 0, 0}},
      {"no zero at all", {'A', 'B'}, {}, {'A', 'B', 0, 0}},
      {"stops at first empty", {'A', 0, 0, 'B', 0}, {"A"}, {'A', 0, 0, 'B', 0}},
  };
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(c.name);
    CONFIGBLOCK block = {};
    ASSERT_TRUE(StoreBlock(&block, c.bytes.data(), (ULONG)c.bytes.size()));
    // Walk runs before the repair, so the cursor has to stay in bounds on the raw bytes.
    EXPECT_EQ(Walk(block), c.strings);
    ASSERT_TRUE(MultiStringTerminate(&block));
    EXPECT_EQ(BlockBytes(block), c.repaired);
    FreeBlock(&block);
  }
  // A block without data reads as empty, and repairing it succeeds without allocating anything.
  CONFIGBLOCK absent = {};
  EXPECT_TRUE(Walk(absent).empty());
  EXPECT_TRUE(MultiStringTerminate(&absent));
  EXPECT_EQ(absent.data, nullptr);
}

TEST(MultiString, ObjectCountIgnoresBytesBeyondWholeHandles) {
  CONFIGBLOCK block = {};
  // Handles take 4 bytes: 12 bytes hold three, and 14 hold three with 2 left over. The count skips
  // the remainder but the block keeps it.
  Bytes twelve(12, 1), fourteen(14, 1);
  ASSERT_TRUE(StoreBlock(&block, twelve.data(), 12));
  EXPECT_EQ(ObjectCount(&block), 3u);
  ASSERT_TRUE(StoreBlock(&block, fourteen.data(), 14));
  EXPECT_EQ(ObjectCount(&block), 3u);
  EXPECT_EQ(block.size, 14u);
  FreeBlock(&block);
  EXPECT_EQ(ObjectCount(&block), 0u);
}

}  // namespace
}  // namespace config_test
