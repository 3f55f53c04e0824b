// Rendering mechanism and format strings, as DrgVerifyRMF reads them.
#include <gtest/gtest.h>

#include "os2.h"
#include "pm/drag/rmf.h"

namespace {

// Checks how DrgVerifyRMF and parse_rmf read rendering strings. The DrgVerifyRMF cases that need a
// string store it with DrgAddStrHandle, put the handle in a zeroed DRAGITEM, compare each answer
// with the row's expected one and delete the handle at the end. In a row, a null mechanism or
// format means that any will do.
struct VerifyRow {
  const char* rmf;
  const char* mech;
  const char* fmt;
  bool offered;
};

TEST(Rmf, VerifyTable) {
  // One bad part spoils the whole string: the row ending in a comma after a complete pair offers
  // nothing, not even that pair. Blanks around names and either case of the x are accepted.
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

TEST(Rmf, EntriesComeInOrderWithProductsKeptWhole) {
  // The product stays one entry holding two lists, so this string gives two entries, not the five
  // pairs it stands for.
  auto entries = os2::pm::drag::parse_rmf("(M1,M2)x(F1,F2),<M3,F3>");
  ASSERT_TRUE(entries);
  std::vector<os2::pm::drag::RenderingEntry> expected{{{"M1", "M2"}, {"F1", "F2"}}, {{"M3"}, {"F3"}}};
  EXPECT_EQ(*entries, expected);
}

// A product of a few thousand mechanisms and formats: expanded, it would
// be millions of pairs; matched as lists, it answers at once.
TEST(Rmf, LargeProductIsMatchedWithoutExpanding) {
  constexpr int kNames = 3000;
  std::string mechs, fmts;
  for (int i = 0; i < kNames; ++i) {
    // The first name gets no comma, because an empty name could make the string malformed and
    // every row fail.
    mechs += (i ? ",M" : "M") + std::to_string(i);
    fmts += (i ? ",F" : "F") + std::to_string(i);
  }
  const std::string rmf = "<DRM_A,DRF_B>,(" + mechs + ")x(" + fmts + ")";
  // Each list takes about 16,900 characters, so this proves the string was really built at full
  // size.
  ASSERT_GT(rmf.size(), 24000u);
  struct Row {
    const char* mech;
    const char* fmt;
    bool offered;
  };
  // Names run from 0 to 2999, so M3000 is just past the end. F1 exists, but only as a format, so
  // asking for it as a mechanism fails.
  const Row rows[] = {
      {"M2999", "F0", true},    {"M0", "F2999", true},   {"M1500", nullptr, true},
      {nullptr, "F7", true},    {"M3000", nullptr, false}, {"F1", nullptr, false},
      {"DRM_A", "F1", false},  // a pair is not part of the product
      {"DRM_A", "DRF_B", true},
  };
  DRAGITEM item{};
  item.hstrRMF = DrgAddStrHandle(rmf.c_str());
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.mech ? row.mech : "(any)") + " / " + (row.fmt ? row.fmt : "(any)"));
    EXPECT_EQ(DrgVerifyRMF(&item, row.mech, row.fmt), row.offered ? TRUE : FALSE);
  }
  DrgDeleteStrHandle(item.hstrRMF);
}

TEST(Rmf, ItemWithoutStringOffersNothing) {
  DRAGITEM item{};
  // The zeroed item has string handle 0, which names no string.
  EXPECT_FALSE(DrgVerifyRMF(&item, "DRM_OS2FILE", nullptr));
  EXPECT_FALSE(DrgVerifyRMF(nullptr, "DRM_OS2FILE", nullptr));
}

}  // namespace
