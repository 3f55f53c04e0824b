// Module lookup and entry points: names without a path along the
// executable's folder and the library path, whatever their case and
// suffix; names with a path through the drive table; ordinals through the
// module's table.
#include "os2.h"
#include "temp_system_dir.h"

namespace {

namespace fs = std::filesystem;

class Modules : public os2_test::TempSystemDir {
 protected:
  // Looks an entry up and calls it in one step. A failed lookup comes back as -1, which neither
  // sample entry returns (they give 42 and 7), so a single comparison in a test covers both the
  // lookup and the call.
  static int call(HMODULE hmod, ULONG ordinal, const char* name) {
    PFN fn = nullptr;
    if (DosQueryProcAddr(hmod, ordinal, name, &fn) != NO_ERROR) return -1;
    return fn();
  }
};

TEST_F(Modules, NamesWithoutPathAreFoundBesideTheExecutable) {
  // The sample module is built as libSampleMod.so in the tests' folder.
  for (const char* name : {"SAMPLEMOD", "samplemod", "SampleMod.DLL", "libsamplemod.so", "SAMPLEMOD.SO"}) {
    HMODULE hmod = 0;
    ASSERT_EQ(DosLoadModule(nullptr, 0, name, &hmod), NO_ERROR) << name;
    EXPECT_EQ(call(hmod, 0, "SampleAnswer"), 42);
    EXPECT_EQ(DosFreeModule(hmod), NO_ERROR);
  }
}

TEST_F(Modules, LibraryPathAndPathsThroughTheDriveTable) {
  fs::create_directories(work_dir() / "Libs");
  // The copy gets a name of its own, so a match beside the executable cannot stand in for one on
  // the library path.
  fs::copy_file(SAMPLE_MODULE, work_dir() / "Libs" / "PathMod.so");
  ASSERT_TRUE(PrfWriteProfileString(HINI_SYSTEMPROFILE, "PM_DriveTable", "M", work_dir().c_str()));

  char failed[64] = {};
  HMODULE hmod = 0;
  // No LIBPATH has been written yet, so the search fails and the buffer receives the name that
  // could not be loaded.
  EXPECT_EQ(DosLoadModule(failed, sizeof failed, "PATHMOD", &hmod), ERROR_MOD_NOT_FOUND);
  EXPECT_STREQ(failed, "PATHMOD");

  // Drive and folder are in lower case while the folder on disk is "Libs"; the name queried below
  // still comes back with the case on disk.
  ASSERT_TRUE(PrfWriteProfileString(HINI_SYSTEMPROFILE, "PM_System", "LIBPATH", "m:\\libs"));
  ASSERT_EQ(DosLoadModule(failed, sizeof failed, "PATHMOD", &hmod), NO_ERROR);
  EXPECT_EQ(call(hmod, 0, "SampleOther"), 7);
  char name[512];
  ASSERT_EQ(DosQueryModuleName(hmod, sizeof name, name), NO_ERROR);
  EXPECT_STREQ(name, "M:\\Libs\\PathMod.so");
  HMODULE again = 0;
  ASSERT_EQ(DosLoadModule(nullptr, 0, "M:\\LIBS\\pathmod.dll", &again), NO_ERROR);
  EXPECT_EQ(again, hmod);  // one module, two references
  HMODULE found = 0;
  // This query takes no reference: after the two loads, two frees succeed and the third finds the
  // handle invalid.
  EXPECT_EQ(DosQueryModuleHandle("pathmod", &found), NO_ERROR);
  EXPECT_EQ(found, hmod);

  EXPECT_EQ(DosFreeModule(hmod), NO_ERROR);
  EXPECT_EQ(call(hmod, 0, "SampleOther"), 7);  // still loaded once
  EXPECT_EQ(DosFreeModule(hmod), NO_ERROR);
  EXPECT_EQ(DosFreeModule(hmod), ERROR_INVALID_HANDLE);
  PFN fn;
  EXPECT_EQ(DosQueryProcAddr(hmod, 0, "SampleOther", &fn), ERROR_INVALID_HANDLE);
}

TEST_F(Modules, EntryPointsByNameAndOrdinal) {
  HMODULE hmod = 0;
  ASSERT_EQ(DosLoadModule(nullptr, 0, "SampleMod", &hmod), NO_ERROR);
  PFN fn = nullptr;
  EXPECT_EQ(call(hmod, 5, nullptr), 42);
  EXPECT_EQ(call(hmod, 5, "SampleOther"), 42);  // the ordinal wins
  // The module's table lists 5 and 9 only. Ordinal 6 is not in it, while 9 is listed but names
  // "SampleMissing", which the module does not define, hence the two different errors.
  EXPECT_EQ(DosQueryProcAddr(hmod, 6, nullptr, &fn), ERROR_INVALID_ORDINAL);
  EXPECT_EQ(DosQueryProcAddr(hmod, 9, nullptr, &fn), ERROR_PROC_NOT_FOUND);
  EXPECT_EQ(DosQueryProcAddr(hmod, 0, "NoSuchEntry", &fn), ERROR_PROC_NOT_FOUND);
  EXPECT_EQ(DosQueryProcAddr(hmod, 0, nullptr, &fn), ERROR_INVALID_PARAMETER);
  DosFreeModule(hmod);
}

TEST_F(Modules, FilesThatAreNotModulesFail) {
  os2_test::write_file(work_dir() / "Broken.so", "not a library");
  // Eight bytes hold seven characters and the terminating zero, which is why the check below
  // compares with the first seven characters of the path.
  char failed[8] = {};
  HMODULE hmod = 0;
  // Upper case and no suffix: the bad-format error, rather than a not-found one, shows that the
  // lookup did reach Broken.so.
  std::string path = (work_dir() / "BROKEN").string();
  EXPECT_EQ(DosLoadModule(failed, sizeof failed, path.c_str(), &hmod), ERROR_BAD_EXE_FORMAT);
  EXPECT_EQ(std::string(failed), path.substr(0, 7));  // cut to the buffer
  EXPECT_EQ(DosLoadModule(nullptr, 0, "", &hmod), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosQueryModuleHandle("NeverLoaded", &hmod), ERROR_MOD_NOT_FOUND);
}

}  // namespace
