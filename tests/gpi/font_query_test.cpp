// GpiQueryFonts: which faces exist, the count protocol, and bad arguments.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/last_error.h"
#include "gpi/font_table.h"
#include "gpi_test_env.h"
#include "os2.h"

namespace os2::gpi::test {
namespace {

// Asks GpiQueryFonts for font records through a live presentation space and checks the counts, the
// record layout and the errors. A face yields one record per nominal size, so kSizes is the
// expected count for a single face. The count argument goes in as the room available and comes
// back as the number of records written, while the return value is how many matches were left
// over. The later tests change the configuration and must reload the font table before the count
// reflects it.
constexpr LONG kSizes = static_cast<LONG>(std::size(kNominalSizes));

// Queries through a presentation space of the desktop window, as programs do.
class GpiQueryFontsTest : public FontEnvironment {
 protected:
  // The base class runs first, so the font table is already rebuilt from the test's own directory
  // when the presentation space is taken.
  void SetUp() override {
    FontEnvironment::SetUp();
    m_hps = WinGetPS(HWND_DESKTOP);
    ASSERT_NE(m_hps, NULLHANDLE);
  }
  // Undoes SetUp in reverse: the space is released before the base class resets the font table and
  // deletes the directory.
  void TearDown() override {
    WinReleasePS(m_hps);
    FontEnvironment::TearDown();
  }
  // Offers room for zero records, so every match counts as left over and the return value is the
  // total. No buffer is needed for that.
  LONG count_fonts(PCSZ face, ULONG options = QF_PUBLIC) {
    LONG count = 0;
    return GpiQueryFonts(m_hps, options, face, &count, 0, nullptr);
  }

  HPS m_hps = NULLHANDLE;
};

TEST_F(GpiQueryFontsTest, CountZeroReportsEveryMatchingFont) {
  EXPECT_EQ(count_fonts("Helv"), kSizes);
  EXPECT_EQ(count_fonts("helv"), kSizes) << "face names compare without regard to case";
  EXPECT_EQ(count_fonts("Courier"), kSizes);
  EXPECT_EQ(count_fonts("No Such Face"), 0);
  EXPECT_EQ(count_fonts("Helv", QF_PRIVATE), 0) << "there are no private fonts";
  LONG all = count_fonts(nullptr);
  // Faces come in whole groups of kSizes records, so a remainder would mean that some face lacks a
  // size. The quotient below is the number of faces.
  EXPECT_EQ(all % kSizes, 0);
  EXPECT_GE(all / kSizes, 6) << "every built-in face but WarpSans";
}

TEST_F(GpiQueryFontsTest, FillsAtMostTheRequestedCountAndReportsTheRest) {
  struct Case {
    LONG requested;
    LONG returned;
    LONG remaining;
  };
  // Asking for 3 returns 3 and reports kSizes - 3 left. Asking for 50 lowers the count to kSizes
  // and reports 0.
  for (Case c : {Case{1, 1, kSizes - 1}, Case{3, 3, kSizes - 3}, Case{kSizes, kSizes, 0}, Case{50, kSizes, 0}}) {
    // The records start zeroed, so an empty name at index count shows that the call stopped there.
    // That index stays in range as long as kSizes is below 50.
    std::vector<FONTMETRICS> metrics(50);
    LONG count = c.requested;
    LONG result = GpiQueryFonts(m_hps, QF_PUBLIC, "Helv", &count, sizeof(FONTMETRICS), metrics.data());
    EXPECT_EQ(result, c.remaining) << "requested " << c.requested;
    EXPECT_EQ(count, c.returned) << "requested " << c.requested;
    for (LONG i = 0; i < count; ++i) {
      EXPECT_STREQ(metrics[i].szFacename, "Helv");
      EXPECT_EQ(metrics[i].sNominalPointSize, kNominalSizes[i]);
      EXPECT_GT(metrics[i].lAveCharWidth, 0);
      EXPECT_EQ(metrics[i].lMaxBaselineExt, metrics[i].lMaxAscender + metrics[i].lMaxDescender);
    }
    EXPECT_EQ(metrics[count].szFacename[0], '\0') << "nothing written past the count";
  }
}

TEST_F(GpiQueryFontsTest, ShortRecordsAreFilledWithTheirOwnStride) {
  // The record ends right after sNominalPointSize. The second one must therefore start at kShort,
  // the caller's length, and not at sizeof(FONTMETRICS).
  constexpr LONG kShort = offsetof(FONTMETRICS, sNominalPointSize) + sizeof(SHORT);
  std::vector<BYTE> buffer(kShort * 2 + 8, 0xee);
  LONG count = 2;
  GpiQueryFonts(m_hps, QF_PUBLIC, "Courier", &count, kShort, reinterpret_cast<PFONTMETRICS>(buffer.data()));
  ASSERT_EQ(count, 2);
  for (int i = 0; i < 2; ++i) {
    FONTMETRICS fm{};
    // Copying into a full structure avoids reading a record at an offset that may not suit its
    // alignment, and leaves the fields beyond kShort zero.
    std::memcpy(&fm, buffer.data() + i * kShort, kShort);
    EXPECT_STREQ(fm.szFacename, "Courier");
    EXPECT_EQ(fm.sNominalPointSize, kNominalSizes[i]);
  }
  EXPECT_EQ(buffer[kShort * 2], 0xee) << "nothing written past two short records";
}

TEST_F(GpiQueryFontsTest, BadArgumentsFailWithTheAlternateError) {
  FONTMETRICS fm{};
  LONG zero = 0, one = 1, negative = -1;
  struct Case {
    const char* what;
    ULONG options;
    PLONG count;
    LONG length;
    PFONTMETRICS metrics;
  };
  // The count may be zero without a buffer, but a positive count needs both a buffer and a record
  // length. The options must name a font kind and hold no unknown bits.
  const Case cases[] = {
      {"no count", QF_PUBLIC, nullptr, 0, nullptr},
      {"negative count", QF_PUBLIC, &negative, sizeof fm, &fm},
      {"count without buffer", QF_PUBLIC, &one, sizeof fm, nullptr},
      {"count with zero length", QF_PUBLIC, &one, 0, &fm},
      {"no font kind", 0, &zero, 0, nullptr},
      {"unknown option bits", QF_PUBLIC | 0x100, &zero, 0, nullptr},
  };
  for (const Case& c : cases) {
    // Cleared for each row, so an error left by the previous row can't satisfy the check below.
    os2::set_last_error(0);
    EXPECT_EQ(GpiQueryFonts(m_hps, c.options, "Helv", c.count, c.length, c.metrics), GPI_ALTERROR) << c.what;
    EXPECT_EQ(os2::last_error(), static_cast<uint32_t>(PMERR_INVALID_PARAMETER)) << c.what;
  }
}

TEST_F(GpiQueryFontsTest, OnlyALivePresentationSpaceAnswers) {
  // This handle was valid until the release, so the query has to look at the space's current state
  // and not just at the form of the number.
  HPS released = WinGetPS(HWND_DESKTOP);
  WinReleasePS(released);
  for (HPS hps : {HPS{NULLHANDLE}, released, HPS{0x12345}}) {
    LONG count = 0;
    os2::set_last_error(0);
    EXPECT_EQ(GpiQueryFonts(hps, QF_PUBLIC, "Helv", &count, 0, nullptr), GPI_ALTERROR) << hps;
    EXPECT_EQ(os2::last_error(), static_cast<uint32_t>(PMERR_INVALID_HPS)) << hps;
  }
}

TEST_F(GpiQueryFontsTest, WarpSansExistsOnlyWhenConfigured) {
  EXPECT_EQ(count_fonts("WarpSans"), 0);

  struct Case {
    std::string setting;
    LONG expected;
  };
  // The setting may be a font file's path or a family name the host knows. A missing file, a file
  // that is no font and an unknown family all leave the face out instead of substituting another.
  const Case cases[] = {
      {sans_font_file().string(), kSizes},
      {"DejaVu Sans", kSizes},
      {"/nonexistent/font.ttf", 0},
      {"/etc/hostname", 0},
      {"No Such Family Anywhere", 0},
  };
  for (const Case& c : cases) {
    setenv("OS2_FONT_WARPSANS", c.setting.c_str(), 1);
    reload_font_table();
    EXPECT_EQ(count_fonts("WarpSans"), c.expected) << c.setting;
  }
}

TEST_F(GpiQueryFontsTest, TheSystemProfileConfiguresAFace) {
  ASSERT_TRUE(PrfWriteProfileString(HINI_SYSTEMPROFILE, "PM_Fonts", "WarpSans", sans_font_file().c_str()));
  reload_font_table();
  EXPECT_EQ(count_fonts("WarpSans"), kSizes);

  // The profile wins over the environment.
  setenv("OS2_FONT_WARPSANS", "/nonexistent/font.ttf", 1);
  // The environment now names a file that yields no face when used, so a full count can come from
  // the profile entry alone.
  reload_font_table();
  EXPECT_EQ(count_fonts("WarpSans"), kSizes);
}

}  // namespace
}  // namespace os2::gpi::test
