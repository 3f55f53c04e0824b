// The painted rectangles a surface keeps until they are sent: a rectangle
// inside one listed adds nothing, one holding listed ones replaces them,
// and a list grown past its bound becomes one rectangle holding them all.
#include <gtest/gtest.h>

#include "desktop/damage_list.h"

namespace {

using os2::desktop::Rect;
using os2::desktop::DamageList;

struct DamageCase {
  const char* name;
  std::vector<Rect> added;
  std::vector<Rect> listed;
};

TEST(DamageList, KeepsWhatMustBeSentInFewRectangles) {
  const Rect window{0, 0, 400, 300};
  const DamageCase cases[] = {
      {"nothing", {}, {}},
      {"empty rectangles add nothing", {{5, 5, 0, 10}, {5, 5, 10, -1}}, {}},
      {"children inside the window's paint", {window, {10, 10, 50, 20}, {0, 0, 400, 300}, {399, 299, 1, 1}}, {window}},
      {"the window after its children replaces them", {{10, 10, 50, 20}, {60, 40, 5, 5}, window}, {window}},
      {"apart and overlapping stay apart", {{0, 0, 10, 10}, {5, 5, 10, 10}, {100, 100, 1, 1}},
       {{0, 0, 10, 10}, {5, 5, 10, 10}, {100, 100, 1, 1}}},
      {"touching edges are not inside", {{0, 0, 10, 10}, {10, 0, 10, 10}}, {{0, 0, 10, 10}, {10, 0, 10, 10}}},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    DamageList list;
    for (const Rect& r : c.added) list.add(r);
    EXPECT_EQ(list.rects(), c.listed);
    EXPECT_EQ(list.empty(), c.listed.empty());
  }
}

TEST(DamageList, TooManyBecomeTheirBoundingRectangle) {
  DamageList list;
  for (int i = 0; i < static_cast<int>(DamageList::kMostRects); ++i) list.add({i * 20, 100 - i * 5, 10, 10});
  EXPECT_EQ(list.rects().size(), DamageList::kMostRects);
  list.add({-3, 200, 2, 2});
  const int last = static_cast<int>(DamageList::kMostRects) - 1;
  ASSERT_EQ(list.rects().size(), 1u);
  EXPECT_EQ(list.rects()[0], (Rect{-3, 100 - last * 5, last * 20 + 10 + 3, 202 - (100 - last * 5)}));
  list.clear();
  EXPECT_TRUE(list.empty());
}

}  // namespace
