// The live-record table: any 32-bit value may be asked about, and only a
// live record answers.
#include "wps/record_table.h"

#include <gtest/gtest.h>

#include "wps/object_node.h"

namespace {

using os2::wps::ObjectNode;
using os2::wps::RecordTable;

TEST(RecordTable, OnlyLiveRecordsAnswer) {
  RecordTable table;
  ObjectNode folder, a, b;
  const HWND view1 = 0x10000001, view2 = 0x10000002;
  uint32_t ra = table.add(&a, &folder, view1);
  uint32_t rb = table.add(&b, &folder, view1);
  uint32_t ra2 = table.add(&a, &folder, view2);
  EXPECT_EQ(table.object_of(ra), &a);
  EXPECT_EQ(table.object_of(rb), &b);
  EXPECT_EQ(table.record_of(&a, view2), ra2);

  table.remove_view(view1);
  EXPECT_EQ(table.object_of(ra), nullptr);
  EXPECT_EQ(table.object_of(rb), nullptr);
  EXPECT_EQ(table.object_of(ra2), &a);

  table.remove_object(&a, &folder);
  EXPECT_EQ(table.object_of(ra2), nullptr);

  // A new record in a reused slot does not revive the old id.
  uint32_t again = table.add(&b, &folder, view1);
  EXPECT_NE(again, ra);
  EXPECT_EQ(table.object_of(ra), nullptr);
}

TEST(RecordTable, MadeUpValuesAnswerNothing) {
  RecordTable table;
  ObjectNode folder, a;
  uint32_t live = table.add(&a, &folder, 0x10000001);
  for (uint32_t value : {0u, 1u, 0xffffffffu, live + 1, live ^ 0x80000000u, live - 1})
    EXPECT_EQ(table.object_of(value), nullptr) << std::hex << value;
}

}  // namespace
