// Start-up and shutdown as the user meets them: where the main window
// appears, with and without a profile, and what is stored when it closes.
#include <gtest/gtest.h>

#include "close_failure.h"
#include "engine_fixture.h"
#include "gpi/font_table.h"

namespace engine_test {
namespace {

// Cases seed the profile with StoreGeometry before Start, which reads it, and look at it with
// StoredLong after Stop, which writes it; FramePos shows the live window in between.
class Startup : public EngineTest {
 protected:
  // Takes raw bytes rather than numbers, so that a case can also store a value of the wrong size.
  // A failed ASSERT leaves only this helper; the case itself runs on.
  void StoreGeometry(std::vector<std::pair<const char*, std::vector<BYTE>>> values) {
    HINI hini = PrfOpenProfile(0, ProfilePath);
    ASSERT_NE(hini, NULLHANDLE);
    for (auto& [key, bytes] : values)
      ASSERT_TRUE(PrfWriteProfileData(hini, APP_POSITION, key, bytes.data(), (ULONG)bytes.size()));
    ASSERT_TRUE(PrfCloseProfile(hini));
  }
  // Low byte first, so 0x400 is stored as 00 04 00 00.
  static std::vector<BYTE> Long(LONG v) {
    return {(BYTE)v, (BYTE)(v >> 8), (BYTE)(v >> 16), (BYTE)(v >> 24)};
  }
  // Empty when the key is missing or its value is not exactly four bytes, so such a value never
  // compares equal to an expected number.
  std::optional<LONG> StoredLong(const char* key) {
    HINI hini = PrfOpenProfile(0, ProfilePath);
    LONG value = 0;
    ULONG got = sizeof(value), size = 0;
    bool ok = PrfQueryProfileSize(hini, APP_POSITION, key, &size) && size == 4 &&
              PrfQueryProfileData(hini, APP_POSITION, key, &value, &got);
    PrfCloseProfile(hini);
    return ok ? std::optional<LONG>(value) : std::nullopt;
  }
  // The size is given in dialog units and mapped to pixels here, so the expected values follow the
  // system font instead of being fixed.
  static POINTL MappedWindowSize() {
    POINTL size = {295, 255};
    WinMapDlgPoints(HWND_DESKTOP, &size, 1, TRUE);
    return size;
  }
  SWP FramePos() {
    SWP swp{};
    EXPECT_TRUE(WinQueryWindowPos(FrameWindow, &swp));
    return swp;
  }
};

TEST_F(Startup, WithoutAProfileTheWindowOpensAt30And30) {
  Start();
  SWP swp = FramePos();
  POINTL size = MappedWindowSize();
  EXPECT_EQ(swp.x, 30);
  EXPECT_EQ(swp.y, 30);
  EXPECT_EQ(swp.cx, size.x);
  EXPECT_EQ(swp.cy, size.y);
  EXPECT_FALSE(swp.fl & SWP_MINIMIZE);
  EXPECT_TRUE(WinIsWindowVisible(FrameWindow));
  // The main window is listed under its title, and the client has the font.
  EXPECT_EQ(HwndOf("Quenvale"), FrameWindow);
  CHAR font[32] = {};
  ULONG id = 0;
  // QPF_NOINHERIT: the font must be set on the client itself; one found on a parent would not
  // count.
  WinQueryPresParam(ClientWindow, PP_FONTNAMESIZE, 0, &id, sizeof(font), font, QPF_NOINHERIT);
  EXPECT_STREQ(font, DialogFont);
  EXPECT_EQ(MessageCounter, 1);
}

TEST_F(Startup, AStoredMinimizedStateRestoresToItsPosition) {
  // 0x400 is the stored form of the minimized state; the case that closes while minimized expects
  // the same number back.
  StoreGeometry({{KEY_STATE, Long(0x400)}, {KEY_X, Long(100)}, {KEY_Y, Long(80)}});
  Start();
  EXPECT_TRUE(FramePos().fl & SWP_MINIMIZE);
  // While the frame is minimized, the stored position waits in its restore words. That is why the
  // SWP_RESTORE call below can pass zeros and still land on 100, 80.
  EXPECT_EQ(WinQueryWindowUShort(FrameWindow, QWS_XRESTORE), 100);
  EXPECT_EQ(WinQueryWindowUShort(FrameWindow, QWS_YRESTORE), 80);
  WinSetWindowPos(FrameWindow, NULLHANDLE, 0, 0, 0, 0, SWP_RESTORE);
  EXPECT_EQ(FramePos().x, 100);
  EXPECT_EQ(FramePos().y, 80);
}

TEST_F(Startup, AValueOfTheWrongSizeTakesItsDefaultAlone) {
  // The two bytes would read as 100 in a SHORT, but a LONG is wanted: x falls back to 30 while y
  // keeps its stored 200.
  StoreGeometry({{KEY_STATE, Long(0)}, {KEY_X, {0x64, 0x00}}, {KEY_Y, Long(200)}});
  Start();
  EXPECT_EQ(FramePos().x, 30);
  EXPECT_EQ(FramePos().y, 200);
}

TEST_F(Startup, ARestorePositionLeftOfTheOriginComesBackNegative) {
  // Stored as an unsigned 16-bit value, as shutdown writes it.
  StoreGeometry({{KEY_STATE, Long(0)}, {KEY_X, Long(0x10000 - 20)}, {KEY_Y, Long(40)}});
  Start();
  // 0x10000 - 20 is 65516, or 0xFFEC, which is -20 when taken as a signed 16-bit number.
  EXPECT_EQ(FramePos().x, -20);
  EXPECT_EQ(FramePos().y, 40);
}

TEST_F(Startup, ShutdownStoresThePositionAndNotTheConfiguration) {
  Start();
  WinSetWindowPos(FrameWindow, NULLHANDLE, 210, 150, 0, 0, SWP_MOVE);
  // Changed in memory only; the profile must hold no such list after Stop.
  SetList(&At(200).titles[0], {"Editor"});
  Stop();
  EXPECT_EQ(StoredLong(KEY_STATE), 0);
  EXPECT_EQ(StoredLong(KEY_X), 210);
  EXPECT_EQ(StoredLong(KEY_Y), 150);
  HINI hini = PrfOpenProfile(0, ProfilePath);
  ULONG size = 0;
  EXPECT_FALSE(PrfQueryProfileSize(hini, "Upper Left", "Windows 0", &size));
  PrfCloseProfile(hini);
}

TEST_F(Startup, ClosingWhileMinimizedStoresTheRestorePosition) {
  Start();
  WinSetWindowPos(FrameWindow, NULLHANDLE, 120, 90, 0, 0, SWP_MOVE);
  // Moved first and minimized second, so 120, 90 survives only as the restore position, and
  // shutdown has to take it from there.
  WinSetWindowPos(FrameWindow, NULLHANDLE, 0, 0, 0, 0, SWP_MINIMIZE);
  Pump();
  SWP swp = FramePos();
  ASSERT_TRUE(swp.fl & SWP_MINIMIZE);
  Stop();
  EXPECT_EQ(StoredLong(KEY_STATE), 0x400);
  EXPECT_EQ(StoredLong(KEY_X), 120);
  EXPECT_EQ(StoredLong(KEY_Y), 90);
}

TEST_F(Startup, TheGeometryIsNotReportedSavedWhenTheFileCannotBeWritten) {
  Start();
  // This success shows that the refusals below come from what is done to the profile in between.
  EXPECT_TRUE(SaveGeometry());
  // The write-back at close fails.
  config_test::SpoilProfileBeforeClose(ini());
  EXPECT_FALSE(SaveGeometry());
  config_test::SpoilProfileBeforeClose({});
  // Something that is not a profile now stands where the profile was: the
  // layer refuses to open it, and it stays as it is.
  os2_test::write_file(ini(), "junk");
  EXPECT_FALSE(SaveGeometry());
  EXPECT_EQ(os2_test::read_file(ini()), "junk");
}

TEST_F(Startup, TheMarginFromTheProfileReachesTheHook) {
  HINI hini = PrfOpenProfile(0, ProfilePath);
  SHORT margin = 17;
  LONG delay = 1200;
  PrfWriteProfileData(hini, "Options", "Margin", &margin, sizeof(margin));
  PrfWriteProfileData(hini, "Options", "Delay", &delay, sizeof(delay));
  ASSERT_TRUE(PrfCloseProfile(hini));
  Start();
  // CornerMargin is a pointer, so the case must end here if it is null, before the next line reads
  // through it.
  ASSERT_NE(CornerConfig.CornerMargin, nullptr);
  EXPECT_EQ(*CornerConfig.CornerMargin, 17);
  EXPECT_EQ(CornerConfig.Delay, 1200);
}

TEST_F(Startup, MinimizingHandsActivationToTheNextWindow) {
  WindowId other = AddProgram("Other");
  Start();
  // The frame has to be active first, or minimizing it would have no activation to hand on.
  WinSetActiveWindow(HWND_DESKTOP, FrameWindow);
  Pump();
  WinSetWindowPos(FrameWindow, NULLHANDLE, 0, 0, 0, 0, SWP_MINIMIZE);
  Pump();
  EXPECT_EQ(md->active_window(), other);
}

TEST_F(Startup, ClosingTheWindowEndsTheLoop) {
  Start();
  // Posted, not sent: the pump takes it from the queue and then reports through quit whether the
  // loop was told to end.
  WinPostMsg(ClientWindow, WM_CLOSE, 0, 0);
  bool quit = false;
  os2::pm::test::pump_until_idle(Hab, &quit);
  EXPECT_TRUE(quit);
}

// The fonts the client's windows show, at every depth: the buttons, the
// notebook and the first page inherit the client's.
static void CollectFonts(HWND parent, std::vector<std::string>& fonts) {
  // Goes through the siblings from the top and descends into each, so a window's font stands
  // before those of its children.
  for (HWND child = WinQueryWindow(parent, QW_TOP); child; child = WinQueryWindow(child, QW_NEXT)) {
    CHAR font[64] = {};
    ULONG id = 0;
    // With no flags the query also accepts an inherited font. If none is found, the empty string
    // is recorded and fails the comparison.
    WinQueryPresParam(child, PP_FONTNAMESIZE, 0, &id, sizeof(font), font, 0);
    fonts.push_back(font);
    CollectFonts(child, fonts);
  }
}

TEST_F(Startup, EveryWindowUsesWarpSansWhenTheFaceExistsElseHelv) {
  struct Row {
    const char* warpsans;  // the host font that serves the face; nullptr: none
    const char* font;
  };
  const Row rows[] = {{nullptr, "8.Helv"}, {"DejaVu Sans", "9.WarpSans"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.font);
    if (row.warpsans)
      setenv("OS2_FONT_WARPSANS", row.warpsans, 1);
    else
      unsetenv("OS2_FONT_WARPSANS");
    // The table must be read again after the variable changes and before Start, which picks
    // DialogFont from the faces it finds.
    os2::gpi::reload_font_table();
    Start();
    EXPECT_STREQ(DialogFont, row.font);
    std::vector<std::string> fonts;
    CollectFonts(ClientWindow, fonts);
    EXPECT_GT(fonts.size(), 10u);  // the buttons, the notebook, the first page and its controls
    for (const std::string& font : fonts) EXPECT_EQ(font, row.font);
    Stop();
  }
  // Puts the table back to having no such host font, so that later cases do not inherit the last
  // row's face.
  unsetenv("OS2_FONT_WARPSANS");
  os2::gpi::reload_font_table();
}

}  // namespace
}  // namespace engine_test
