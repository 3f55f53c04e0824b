// QUENVALE.INI: the layout SaveProfile writes, what LoadProfile takes back
// (and what it ignores), Clear, the status messages with their numbers, and
// files that cannot be used.
#include <gtest/gtest.h>
#include <strings.h>

#include "close_failure.h"
#include "config_fixture.h"
#include "profile_io.h"

namespace config_test {
namespace {

class Profile : public ConfigTest {
 protected:
  // The spoil path is a global that outlives the test, so it is cleared here. Left set, it would
  // make later closes in this process overwrite that path.
  void TearDown() override {
    SpoilProfileBeforeClose({});
    ConfigTest::TearDown();
  }
  // The reference leads into the live configuration, so edits through it are what SaveProfile
  // writes and LoadProfile replaces.
  POSITIONTABLES& At(ULONG id) { return *PositionTables(id); }
};

// Lowest byte first, as the file stores a LONG: 450 is 0x1c2 and gives c2 01 00 00.
Bytes LongBytes(LONG v) { return Bytes{(uint8_t)v, (uint8_t)(v >> 8), (uint8_t)(v >> 16), (uint8_t)(v >> 24)}; }

TEST_F(Profile, SaveWritesEachValueUnderItsPositionAndTriggerState) {
  SetList(&At(200).titles[0], {"Editor", "Mail"});
  SetList(&At(208).substrings[63], {"term"});
  At(206).options[9] = 0x05;
  // Key names carry the index in decimal, so slot 0x30 is stored as "Objects 48".
  SetObjects(&At(204).objects[0x30], {0x11223344, 7});
  CornerConfig.Delay = 450;
  // CornerConfig.CornerMargin points at this fixture member, so assigning it changes the margin
  // that gets saved. As a 16-bit value, -3 is 0xfffd, stored as fd ff.
  margin = -3;

  ASSERT_EQ(SaveProfile(0), 1u);
  EXPECT_STREQ(StatusText, "");
  EXPECT_EQ(Stored("Upper Left", "Windows 0"), MultiBytes({"Editor", "Mail"}));
  EXPECT_EQ(Stored("Upper Left", "Windows 0")->size(), 13u);
  EXPECT_EQ(Stored("Right", "Substring 63"), MultiBytes({"term"}));
  EXPECT_EQ(Stored("Down", "Options 9"), Bytes{0x05});
  EXPECT_EQ(Stored("Lower Right", "Objects 48"), (Bytes{0x44, 0x33, 0x22, 0x11, 7, 0, 0, 0}));
  EXPECT_EQ(Stored("Options", "Delay"), LongBytes(450));
  EXPECT_EQ(Stored("Options", "Margin"), (Bytes{0xfd, 0xff}));
  // Empty values have no keys.
  EXPECT_EQ(Stored("Upper Left", "Windows 1"), std::nullopt);
  EXPECT_EQ(Stored("Upper Left", "Options 0"), std::nullopt);
  EXPECT_EQ(Stored("Upper Left", "Objects 0"), std::nullopt);
}

TEST_F(Profile, EmptiedValuesLoseTheirKeysWhileDelayMarginAndFloatListsStay) {
  SetList(&At(200).titles[0], {"Editor", "Mail"});
  At(206).options[9] = 0x05;
  SetObjects(&At(201).objects[1], {9});
  SetList(&FloatList(FloatTopId)->titles, {"Clock"});
  SetList(&FloatList(FloatBottomId)->substrings, {"Desk", "pad"});
  ASSERT_EQ(SaveProfile(0), 1u);

  // A list holding only its terminator counts as empty as well.
  SetList(&At(201).titles[2], {});
  ASSERT_EQ(ClearConfig(), 1u);
  EXPECT_EQ(At(200).titles[0].data, nullptr);
  EXPECT_EQ(At(206).options[9], 0);
  // Clear is for the positions' entries; the float lists are not among them.
  EXPECT_EQ(BlockBytes(FloatList(FloatTopId)->titles), MultiBytes({"Clock"}));
  EXPECT_EQ(BlockBytes(FloatList(FloatBottomId)->substrings), MultiBytes({"Desk", "pad"}));
  ASSERT_EQ(SaveProfile(0), 1u);
  EXPECT_EQ(Stored("Upper Left", "Windows 0"), std::nullopt);
  EXPECT_EQ(Stored("Down", "Options 9"), std::nullopt);
  EXPECT_EQ(Stored("Lower Left", "Objects 1"), std::nullopt);
  EXPECT_EQ(Stored("Lower Left", "Windows 2"), std::nullopt);
  EXPECT_EQ(Stored("Options", "Delay"), LongBytes(300));
  EXPECT_EQ(Stored("Options", "Margin"), (Bytes{5, 0}));
}

TEST_F(Profile, LoadReplacesEveryEntryAndLeavesFloatListsAlone) {
  SetList(&At(203).titles[5], {"Editor"});
  SetList(&At(203).substrings[5], {"x", "yz"});
  At(203).options[5] = 0x03;
  SetObjects(&At(203).objects[5], {1, 2});
  CornerConfig.Delay = 900;
  margin = 12;
  ASSERT_EQ(SaveProfile(0), 1u);

  // Edits on the pages after the save, and a float list nobody stores.
  ClearConfig();
  // This entry has no key in the file, so the load must empty it rather than merely overwrite the
  // entries it finds.
  SetList(&At(207).titles[1], {"not in the file"});
  SetList(&FloatList(FloatTopId)->titles, {"Clock"});
  // Both differ from the saved 900 and 12, so the checks below can pass only if the load really
  // brings the values back.
  CornerConfig.Delay = 100;
  margin = 1;

  ASSERT_EQ(LoadProfile(0), 1u);
  EXPECT_EQ(BlockBytes(At(203).titles[5]), MultiBytes({"Editor"}));
  EXPECT_EQ(BlockBytes(At(203).substrings[5]), MultiBytes({"x", "yz"}));
  EXPECT_EQ(At(203).options[5], 0x03);
  EXPECT_EQ(BlockBytes(At(203).objects[5]), (Bytes{1, 0, 0, 0, 2, 0, 0, 0}));
  EXPECT_EQ(At(207).titles[1].data, nullptr);
  EXPECT_EQ(CornerConfig.Delay, 900);
  EXPECT_EQ(margin, 12);
  EXPECT_EQ(BlockBytes(FloatList(FloatTopId)->titles), MultiBytes({"Clock"}));
  // A successful load uses up no message number.
  EXPECT_EQ(MessageCounter, 1);
}

TEST_F(Profile, LoadTakesOnlyValuesOfTheRightSize) {
  Store("Options", "Delay", {0x10, 0x00});                   // 2 bytes: ignored
  Store("Options", "Margin", LongBytes(40));                 // 4 bytes: ignored
  Store("Up", "Options 3", {0x01, 0x02});                    // not 1 byte: reads as 0
  Store("Up", "Objects 3", {1, 0, 0, 0, 2, 0, 0, 0, 3, 0});  // extra bytes kept
  Store("Up", "Windows 3", {'E', 'd', 0, 'M'});              // cut short: repaired
  // The presets tell two outcomes apart: a Delay or Margin of the wrong size leaves the value in
  // memory, while a wrong-sized option byte resets it to 0.
  At(205).options[3] = 0x04;
  CornerConfig.Delay = 777;

  ASSERT_EQ(LoadProfile(0), 1u);
  EXPECT_EQ(CornerConfig.Delay, 777);
  EXPECT_EQ(margin, 5);
  EXPECT_EQ(At(205).options[3], 0);
  // All 10 bytes are kept, but only 10 / 4 = 2 whole handles are counted.
  EXPECT_EQ(At(205).objects[3].size, 10u);
  EXPECT_EQ(ObjectCount(&At(205).objects[3]), 2u);
  EXPECT_EQ(BlockBytes(At(205).titles[3]), (Bytes{'E', 'd', 0, 'M', 0, 0}));
  EXPECT_STREQ(StatusText, "");

  // Values of the right size are taken.
  Store("Options", "Delay", LongBytes(1500));
  Store("Options", "Margin", {0x20, 0x00});
  ASSERT_EQ(LoadProfile(0), 1u);
  EXPECT_EQ(CornerConfig.Delay, 1500);
  EXPECT_EQ(margin, 0x20);
}

TEST_F(Profile, ClearThenReloadBringsTheFileBack) {
  SetList(&At(200).titles[0], {"Editor"});
  ASSERT_EQ(SaveProfile(0), 1u);
  // Clearing touches memory only; the file keeps its values until the next save.
  ClearConfig();
  ASSERT_EQ(LoadProfile(0), 1u);
  EXPECT_EQ(BlockBytes(At(200).titles[0]), MultiBytes({"Editor"}));
}

TEST_F(Profile, MessagesCarryTheRunningCounter) {
  // Two saves whose write-back fails, then a load that cannot open the file.
  SpoilProfileBeforeClose(ini());
  // The profile opens normally here and fails at the close, which is why the text says saving and
  // not opening.
  EXPECT_EQ(SaveProfile(0), 0u);
  EXPECT_STREQ(StatusText, "1. Error saving INI file");
  // With the file gone, the second save can open a fresh profile and again get as far as the
  // failing close. Otherwise it would stop earlier with the opening message.
  std::filesystem::remove(ini());  // the spoilt file would not even open
  EXPECT_EQ(SaveProfile(0), 0u);
  EXPECT_STREQ(StatusText, "2. Error saving INI file");
  // The load needs no spoiling of its own, because the second save left bytes behind that are not
  // a profile.
  SpoilProfileBeforeClose({});
  EXPECT_EQ(LoadProfile(0), 0u);  // the spoilt file is no profile
  EXPECT_STREQ(StatusText, "3. Error opening INI file.");
  // The counter starts at 1 and each of the three messages advances it by one.
  EXPECT_EQ(MessageCounter, 4);
}

TEST_F(Profile, AFileThatIsNotAProfileIsReportedAndLeftUntouched) {
  const std::string junk = "[Upper Left]\nWindows 0=Editor\n";
  os2_test::write_file(ini(), junk);
  SetList(&At(200).titles[0], {"Mine"});
  CornerConfig.Delay = 600;

  EXPECT_EQ(LoadProfile(0), 0u);
  EXPECT_STREQ(StatusText, "1. Error opening INI file.");
  // A load that cannot open the file must fail before it replaces anything, so the edits in memory
  // survive.
  EXPECT_EQ(BlockBytes(At(200).titles[0]), MultiBytes({"Mine"}));
  EXPECT_EQ(CornerConfig.Delay, 600);

  EXPECT_EQ(SaveProfile(0), 0u);
  // The exact comparison matters: the opening message of a save has no full stop, while that of a
  // load ends with one.
  EXPECT_STREQ(StatusText, "2. Error opening INI file");
  EXPECT_EQ(os2_test::read_file(ini()), junk);
}

TEST_F(Profile, NoFileYetLoadsAnEmptyConfiguration) {
  SetList(&At(200).titles[0], {"Editor"});
  // A missing file counts as an empty profile, not as an error: the lists are emptied, while delay
  // and margin keep the values from SetUp.
  ASSERT_EQ(LoadProfile(0), 1u);
  EXPECT_EQ(At(200).titles[0].data, nullptr);
  EXPECT_EQ(CornerConfig.Delay, 300);
  EXPECT_EQ(margin, 5);
  EXPECT_STREQ(StatusText, "");
}

TEST_F(Profile, ProfilePathIsBesideTheRunningProgram) {
  // Both strings are heap copies made during SetUp, so they are released before the build
  // functions set new ones.
  free(ProgramDirectory);
  free(ProfilePath);
  BuildProgramDirectory();
  BuildProfilePath();
  ASSERT_NE(ProgramDirectory, nullptr);
  std::filesystem::path self = std::filesystem::canonical("/proc/self/exe");
  // The directory may come back in another letter case, so the comparison ignores case.
  EXPECT_EQ(strcasecmp(ProgramDirectory, Os2Name(self.parent_path()).c_str()), 0) << ProgramDirectory;
  EXPECT_EQ(std::string(ProfilePath), std::string(ProgramDirectory) + "\\QUENVALE.INI");

  free(ProgramDirectory);
  free(ProfilePath);
  // The pointer was just freed and the next SetUp frees it again, so it must be null by then. Null
  // also selects the case under test, where the path is the bare file name.
  ProgramDirectory = nullptr;
  BuildProfilePath();
  EXPECT_STREQ(ProfilePath, "QUENVALE.INI");
}

}  // namespace
}  // namespace config_test

namespace config_test {
namespace {

// The dump tool reads the file on its own: what it shows is what another
// program finds in QUENVALE.INI.
std::string Dump(const std::filesystem::path& file, const char* app) {
  // The quotes keep section names with a space, such as "Upper Left", together as one shell
  // argument.
  std::string command = std::string(PRFEDIT) + " dump '" + file.string() + "' '" + app + "'";
  FILE* pipe = popen(command.c_str(), "r");
  // If the tool cannot be started this stays empty, and the searches in the test then fail and
  // print it.
  std::string out;
  char buffer[256];
  while (pipe && fgets(buffer, sizeof(buffer), pipe)) out += buffer;
  if (pipe) pclose(pipe);
  return out;
}

TEST_F(Profile, TheDumpToolSeesTheDocumentedBytes) {
  SetList(&PositionTables(200)->titles[0], {"Editor", "Mail"});
  PositionTables(206)->options[9] = 0x05;
  CornerConfig.Delay = 300;
  ASSERT_EQ(SaveProfile(0), 1u);
  std::string upperLeft = Dump(ini(), "Upper Left");
  // Searching for a part of the dump leaves the surrounding text free to vary. The 13 bytes are
  // both strings with their zeros and the closing zero.
  EXPECT_NE(upperLeft.find("\"Windows 0\" (13 bytes)\n    0000  45 64 69 74 6f 72 00 4d 61 69 6c 00 00 "),
            std::string::npos)
      << upperLeft;
  std::string down = Dump(ini(), "Down");
  EXPECT_NE(down.find("\"Options 9\" (1 byte)\n    0000  05 "), std::string::npos) << down;
  std::string options = Dump(ini(), "Options");
  // 300 is 0x12c, so its four bytes read 2c 01 00 00.
  EXPECT_NE(options.find("\"Delay\" (4 bytes)\n    0000  2c 01 00 00 "), std::string::npos) << options;
  EXPECT_NE(options.find("\"Margin\" (2 bytes)\n    0000  05 00 "), std::string::npos) << options;
}

}  // namespace
}  // namespace config_test
