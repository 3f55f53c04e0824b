// The profile tool, run as users run it: its dump of a small profile, its
// edits, and its refusals.
#include "os2.h"
#include "temp_system_dir.h"

namespace {

using os2_test::read_file;
using os2_test::run_program;

// Builds a small profile through the Prf calls, runs the tool on it as a separate process, and
// judges the run by its exit code, its output and the file it leaves. Edits are checked by opening
// the profile again through the Prf calls, not by the tool's own dump. Tool and test share nothing
// but the file, so a handle has to be closed before the tool can see its changes.
class PrfEdit : public os2_test::TempSystemDir {
 protected:
  std::string ini() const { return (work_dir() / "SMALL.INI").string(); }

  void make_small_profile() {
    HINI hini = PrfOpenProfile(0, ini().c_str());
    LONG delay = 500;
    SHORT margin = 2;
    // The values are stored as they lie in memory: 500 is 0x1f4 and appears in the dump as f4 01
    // 00 00, low byte first.
    PrfWriteProfileData(hini, "Options", "Delay", &delay, 4);
    PrfWriteProfileData(hini, "Options", "Margin", &margin, 2);
    PrfWriteProfileString(hini, "Upper Left", "Windows 0", "Editor and its friends");
    // The close writes the changes to the file, and the tool started afterwards reads them from
    // there.
    ASSERT_TRUE(PrfCloseProfile(hini));
  }

  // A run ended by a signal gives -1, which matches none of the expected codes, so a crash cannot
  // pass for a refusal.
  static int exit_code(const os2_test::Finished& run) {
    return WIFEXITED(run.status) ? WEXITSTATUS(run.status) : -1;
  }
};

TEST_F(PrfEdit, DumpsApplicationsKeysAndValues) {
  make_small_profile();
  auto run = run_program({PRFEDIT, "dump", ini()});
  EXPECT_EQ(exit_code(run), 0);
  // A row shows 16 bytes. The string takes 23, its 22 letters and spaces plus the null, so it
  // breaks after 16 and the second row starts at 0010 with the last 7.
  EXPECT_EQ(run.output,
            "[Options]\n"
            "  \"Delay\" (4 bytes)\n"
            "    0000  f4 01 00 00                                      ....\n"
            "  \"Margin\" (2 bytes)\n"
            "    0000  02 00                                            ..\n"
            "[Upper Left]\n"
            "  \"Windows 0\" (23 bytes)\n"
            "    0000  45 64 69 74 6f 72 20 61 6e 64 20 69 74 73 20 66  Editor and its f\n"
            "    0010  72 69 65 6e 64 73 00                             riends.\n");

  run = run_program({PRFEDIT, "dump", ini(), "Options", "Margin"});
  EXPECT_EQ(run.output,
            "[Options]\n"
            "  \"Margin\" (2 bytes)\n"
            "    0000  02 00                                            ..\n");
}

TEST_F(PrfEdit, SetsAndDeletes) {
  make_small_profile();
  EXPECT_EQ(exit_code(run_program({PRFEDIT, "set", ini(), "New App", "Title", "Mail"})), 0);
  // Blanks between the hex digits are optional, as the last two bytes show. The four bytes e8 03
  // 00 00 are 0x3e8, the 1000 read back below.
  EXPECT_EQ(exit_code(run_program({PRFEDIT, "sethex", ini(), "Options", "Delay", "e8 03 0000"})), 0);
  EXPECT_EQ(exit_code(run_program({PRFEDIT, "delete", ini(), "Options", "Margin"})), 0);
  // Without a key the whole application goes.
  EXPECT_EQ(exit_code(run_program({PRFEDIT, "delete", ini(), "Upper Left"})), 0);

  HINI hini = PrfOpenProfile(0, ini().c_str());
  char title[16] = {};
  EXPECT_EQ(PrfQueryProfileString(hini, "New App", "Title", nullptr, title, sizeof title), 5u);
  EXPECT_STREQ(title, "Mail");
  LONG delay = 0;
  ULONG size = 4;
  EXPECT_TRUE(PrfQueryProfileData(hini, "Options", "Delay", &delay, &size));
  EXPECT_EQ(delay, 1000);
  EXPECT_FALSE(PrfQueryProfileSize(hini, "Options", "Margin", &size));
  // A null key asks for the application's list of names, so failure here means that the
  // application itself is gone.
  EXPECT_FALSE(PrfQueryProfileSize(hini, "Upper Left", nullptr, &size));
  PrfCloseProfile(hini);
}

TEST_F(PrfEdit, RefusesBadRequestsAndLeavesFilesAlone) {
  make_small_profile();
  const std::string before = read_file(ini());
  const std::string missing = (work_dir() / "MISSING.INI").string();
  struct Case {
    std::vector<std::string> args;
    int code;
  };
  // Code 2 stands for a command line the tool cannot make sense of, 1 for a well-formed request
  // that fails. The three sethex values fail for a digit that is not hex, an odd number of digits,
  // and no bytes at all.
  const Case cases[] = {
      {{PRFEDIT}, 2},
      {{PRFEDIT, "dump"}, 2},
      {{PRFEDIT, "frob", ini()}, 2},
      {{PRFEDIT, "set", ini(), "App", "Key"}, 2},
      {{PRFEDIT, "sethex", ini(), "App", "Key", "0g"}, 1},
      {{PRFEDIT, "sethex", ini(), "App", "Key", "012"}, 1},
      {{PRFEDIT, "sethex", ini(), "App", "Key", ""}, 1},
      {{PRFEDIT, "delete", ini(), "Options", "NoSuchKey"}, 1},
      {{PRFEDIT, "delete", ini(), "NoSuchApp"}, 1},
      {{PRFEDIT, "dump", ini(), "NoSuchApp"}, 1},
      {{PRFEDIT, "dump", missing}, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(exit_code(run_program(c.args)), c.code) << c.args.size() << " " << (c.args.size() > 1 ? c.args[1] : "");
    EXPECT_EQ(read_file(ini()), before);
  }
  // PrfOpenProfile creates a file that is missing, so a dump must not simply open the name it is
  // given.
  EXPECT_FALSE(std::filesystem::exists(missing));

  os2_test::write_file(ini(), "garbage");
  EXPECT_EQ(exit_code(run_program({PRFEDIT, "set", ini(), "App", "Key", "x"})), 1);
  EXPECT_EQ(read_file(ini()), "garbage");
}

}  // namespace
