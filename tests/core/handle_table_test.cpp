/*
 * Checks that a handle finds its object only in the table that gave it and only until it is
 * removed, that zero finds nothing, and that a slot used again answers to a new handle while the
 * old one stays dead.
 */
#include "core/handle_table.h"

#include <gtest/gtest.h>

namespace {

TEST(HandleTable, RejectsStaleForeignAndZeroHandles) {
  os2::HandleTable<int> windows(1), queues(2);
  uint32_t h = windows.add(std::make_shared<int>(7));
  ASSERT_NE(h, 0u);
  EXPECT_EQ(*windows.get(h), 7);
  EXPECT_EQ(queues.get(h), nullptr) << "a handle of another kind";
  EXPECT_EQ(windows.get(0), nullptr);

  ASSERT_NE(windows.remove(h), nullptr);
  EXPECT_EQ(windows.get(h), nullptr) << "stale after removal";
  uint32_t reused = windows.add(std::make_shared<int>(8));
  EXPECT_NE(reused, h) << "a reused slot gets a new generation";
  EXPECT_EQ(windows.get(h), nullptr);
  EXPECT_EQ(*windows.get(reused), 8);
  EXPECT_EQ(windows.remove(h), nullptr);
  EXPECT_EQ(windows.size(), 1u);
}

}  // namespace
