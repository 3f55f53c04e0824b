// Rendering mechanism and format strings, as DrgVerifyRMF reads them.
#include <gtest/gtest.h>

#include "os2.h"
#include "pm/drag/rmf.h"

namespace {

struct VerifyRow {
  const char* rmf;
  const char* mech;
  const char* fmt;
  bool offered;
};

TEST(Rmf, VerifyTable) {
  const VerifyRow rows[] = {
      {"<DRM_OS2FILE,DRF_TEXT>", "DRM_OS2FILE", nullptr, true},
      {"<DRM_OS2FILE,DRF_TEXT>", "DRM_OS2FILE", "DRF_TEXT", true},
      {"<DRM_OS2FILE,DRF_TEXT>", "DRM_OS2FILE", "DRF_UNKNOWN", false},
      {"<DRM_OS2FILE,DRF_TEXT>", "DRM_OBJECT", nullptr, false},
      {"<DRM_OS2FILE,DRF_TEXT>", "DRM_OS2", nullptr, false},  // whole names only
      {"(DRM_OS2FILE,DRM_DISCARD)x(DRF_UNKNOWN)", "DRM_DISCARD", "DRF_UNKNOWN", true},
      {"(DRM_OS2FILE,DRM_DISCARD)x(DRF_UNKNOWN)", "DRM_OS2FILE", nullptr, true},
      {"(DRM_OS2FILE,DRM_DISCARD)x(DRF_UNKNOWN)", "DRM_PRINT", nullptr, false},
      {"<DRM_PRINT,DRF_TEXT>,<DRM_OBJECT,DRF_OBJECT>", "DRM_OBJECT", "DRF_OBJECT", true},
      {"<DRM_PRINT,DRF_TEXT>,<DRM_OBJECT,DRF_OBJECT>", "DRM_OBJECT", "DRF_TEXT", false},  // not crossed
      {" ( DRM_A , DRM_B ) X ( DRF_1 , DRF_2 ) , < DRM_C , DRF_3 > ", "DRM_B", "DRF_2", true},
      {" ( DRM_A , DRM_B ) X ( DRF_1 , DRF_2 ) , < DRM_C , DRF_3 > ", "DRM_C", "DRF_3", true},
      {"<DRM_OS2FILE,DRF_TEXT", "DRM_OS2FILE", nullptr, false},  // malformed strings offer nothing
      {"<DRM_OS2FILE>", "DRM_OS2FILE", nullptr, false},
      {"(DRM_OS2FILE)(DRF_TEXT)", "DRM_OS2FILE", nullptr, false},
      {"<DRM_OS2FILE,DRF_TEXT>,", "DRM_OS2FILE", nullptr, false},
      {"", "DRM_OS2FILE", nullptr, false},
  };
  for (const VerifyRow& row : rows) {
    SCOPED_TRACE(std::string(row.rmf) + " / " + row.mech + " / " + (row.fmt ? row.fmt : "(any)"));
    DRAGITEM item{};
    item.hstrRMF = DrgAddStrHandle(row.rmf);
    EXPECT_EQ(DrgVerifyRMF(&item, row.mech, row.fmt), row.offered ? TRUE : FALSE);
    DrgDeleteStrHandle(item.hstrRMF);
  }
}

TEST(Rmf, ProductsExpandInOrder) {
  auto pairs = os2::pm::drag::parse_rmf("(M1,M2)x(F1,F2),<M3,F3>");
  ASSERT_TRUE(pairs);
  std::vector<os2::pm::drag::RenderingPair> expected{
      {"M1", "F1"}, {"M1", "F2"}, {"M2", "F1"}, {"M2", "F2"}, {"M3", "F3"}};
  EXPECT_EQ(*pairs, expected);
}

TEST(Rmf, ItemWithoutStringOffersNothing) {
  DRAGITEM item{};
  EXPECT_FALSE(DrgVerifyRMF(&item, "DRM_OS2FILE", nullptr));
  EXPECT_FALSE(DrgVerifyRMF(nullptr, "DRM_OS2FILE", nullptr));
}

}  // namespace
