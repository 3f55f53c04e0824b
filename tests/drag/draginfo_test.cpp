// Drag information blocks: allocation, items, access and release by source
// and target, and stale or foreign pointers refused without harm.
#include <gtest/gtest.h>

#include "os2.h"

namespace {

TEST(Draginfo, AllocSetQuery) {
  PDRAGINFO info = DrgAllocDraginfo(3);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->cditem, 3);
  EXPECT_EQ(info->cbDragitem, sizeof(DRAGITEM));
  EXPECT_EQ(info->cbDraginfo, sizeof(DRAGINFO) + 3 * sizeof(DRAGITEM));
  EXPECT_EQ(DrgQueryDragitemCount(info), 3u);

  DRAGITEM item{};
  item.ulItemID = 42;
  item.fsSupportedOps = DO_COPYABLE;
  EXPECT_TRUE(DrgSetDragitem(info, &item, sizeof item, 2));
  EXPECT_FALSE(DrgSetDragitem(info, &item, sizeof item, 3));      // beyond the count
  EXPECT_FALSE(DrgSetDragitem(info, &item, sizeof item - 1, 0));  // short buffer
  EXPECT_FALSE(DrgSetDragitem(info, nullptr, sizeof item, 0));

  PDRAGITEM third = DrgQueryDragitemPtr(info, 2);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->ulItemID, 42u);
  EXPECT_EQ(third->fsSupportedOps, DO_COPYABLE);
  EXPECT_EQ(DrgQueryDragitemPtr(info, 0)->ulItemID, 0u);  // untouched items are zero
  EXPECT_EQ(DrgQueryDragitemPtr(info, 3), nullptr);
  EXPECT_TRUE(DrgFreeDraginfo(info));
}

TEST(Draginfo, NoItemsIsAValidDrag) {
  PDRAGINFO info = DrgAllocDraginfo(0);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(DrgQueryDragitemCount(info), 0u);
  EXPECT_EQ(DrgQueryDragitemPtr(info, 0), nullptr);
  EXPECT_TRUE(DrgFreeDraginfo(info));
  EXPECT_EQ(DrgAllocDraginfo(0x10000), nullptr);  // more than cditem can count
}

TEST(Draginfo, LivesUntilSourceAndTargetLetGo) {
  PDRAGINFO info = DrgAllocDraginfo(1);
  ASSERT_NE(info, nullptr);
  // A target's drag-over and drop each access and free it.
  for (int round = 0; round < 2; ++round) {
    EXPECT_TRUE(DrgAccessDraginfo(info));
    EXPECT_TRUE(DrgFreeDraginfo(info));
    EXPECT_TRUE(DrgAccessDraginfo(info)) << "the source's use keeps it alive";
    EXPECT_TRUE(DrgFreeDraginfo(info));
  }
  EXPECT_TRUE(DrgFreeDraginfo(info));  // the source's own use ends: gone
  EXPECT_FALSE(DrgAccessDraginfo(info));
  EXPECT_FALSE(DrgFreeDraginfo(info));  // double free
  EXPECT_EQ(DrgQueryDragitemCount(info), 0u);
  EXPECT_EQ(DrgQueryDragitemPtr(info, 0), nullptr);
  DRAGITEM item{};
  EXPECT_FALSE(DrgSetDragitem(info, &item, sizeof item, 0));
  EXPECT_FALSE(DrgDeleteDraginfoStrHandles(info));
}

TEST(Draginfo, ForeignPointersRefused) {
  DRAGINFO fake{};
  fake.cditem = 5;
  EXPECT_FALSE(DrgAccessDraginfo(&fake));
  EXPECT_FALSE(DrgFreeDraginfo(&fake));
  EXPECT_EQ(DrgQueryDragitemCount(&fake), 0u);
  EXPECT_EQ(DrgQueryDragitemPtr(&fake, 0), nullptr);
  EXPECT_FALSE(DrgAccessDraginfo(nullptr));
  EXPECT_FALSE(DrgFreeDraginfo(nullptr));
}

TEST(Draginfo, CountComesFromTheAllocationNotTheBlock) {
  PDRAGINFO info = DrgAllocDraginfo(1);
  info->cditem = 500;  // a careless writer cannot widen what may be read
  EXPECT_EQ(DrgQueryDragitemCount(info), 1u);
  EXPECT_EQ(DrgQueryDragitemPtr(info, 1), nullptr);
  DrgFreeDraginfo(info);
}

TEST(Draginfo, DeleteStrHandlesOfAllItems) {
  PDRAGINFO info = DrgAllocDraginfo(2);
  DRAGITEM item{};
  item.hstrType = DrgAddStrHandle("UNKNOWN");
  item.hstrSourceName = DrgAddStrHandle("a.txt");
  DrgSetDragitem(info, &item, sizeof item, 0);
  EXPECT_TRUE(DrgDeleteDraginfoStrHandles(info));
  EXPECT_EQ(DrgQueryStrNameLen(item.hstrType), 0u);
  EXPECT_FALSE(DrgDeleteStrHandle(item.hstrSourceName));  // already gone
  EXPECT_TRUE(DrgDeleteDraginfoStrHandles(info));  // again: nothing left, no harm
  DrgFreeDraginfo(info);
}

}  // namespace
