// OS/2 names and host paths: separators, case, drive letters through the
// drive table, and finding host names whose case differs.
#include "dos/paths.h"

#include <algorithm>

#include "os2.h"
#include "temp_system_dir.h"

namespace {

namespace fs = std::filesystem;

class Paths : public os2_test::TempSystemDir {
 protected:
  // The entry goes into the test's own system profile, so it needs no undoing. A failed ASSERT
  // here returns from this helper only; the calling test is marked as failed but runs on.
  void map_drive(const char* letter, const fs::path& dir) {
    ASSERT_TRUE(PrfWriteProfileString(HINI_SYSTEMPROFILE, os2::kDriveTableApp, letter, dir.c_str()));
  }
};

TEST_F(Paths, DefaultDriveIsTheHostRoot) {
  struct Case {
    const char* os2;
    const char* host;
  };
  // The cases cover mixed and doubled separators, "." and ".." (x\.. cancels out, leaving
  // /home/ann), and ".." above the root, which stays at the root. "C:tmp", with no separator after
  // the colon, is taken from the drive's root.
  const Case cases[] = {
      {"C:\\home\\ann\\notes.txt", "/home/ann/notes.txt"},
      {"c:/home/ann/notes.txt", "/home/ann/notes.txt"},
      {"C:\\home/ann\\\\notes.txt", "/home/ann/notes.txt"},
      {"C:\\home\\.\\x\\..\\ann", "/home/ann"},
      {"C:\\..\\..\\etc", "/etc"},
      {"C:\\", "/"},
      {"C:", "/"},
      {"C:tmp", "/tmp"},
  };
  for (const auto& c : cases) {
    auto host = os2::host_path_from_os2(c.os2);
    ASSERT_TRUE(host.ok()) << c.os2;
    EXPECT_EQ(*host, fs::path(c.host)) << c.os2;
  }
  // D has no entry in the drive table, whereas a name without any drive letter is rejected as a
  // name.
  EXPECT_EQ(os2::host_path_from_os2("D:\\x").error(), uint32_t(ERROR_INVALID_DRIVE));
  EXPECT_EQ(os2::host_path_from_os2("\\x").error(), uint32_t(ERROR_INVALID_NAME));
  EXPECT_EQ(*os2::os2_path_from_host("/home/ann/notes.txt"), "C:\\home\\ann\\notes.txt");
  EXPECT_EQ(*os2::os2_path_from_host("/"), "C:\\");
}

TEST_F(Paths, DriveTableMapsLettersToHostFolders) {
  fs::create_directories(work_dir() / "docs" / "Letters");
  map_drive("D", work_dir() / "docs");
  map_drive("E", work_dir() / "docs" / "Letters");
  // A drive must map to an absolute folder; with a relative one the letter counts as not mapped,
  // as the lookup of F: below shows.
  map_drive("F", "relative/ignored");

  EXPECT_EQ(*os2::host_path_from_os2("d:\\Letters\\a.txt"), work_dir() / "docs" / "Letters" / "a.txt");
  EXPECT_EQ(os2::host_path_from_os2("F:\\x").error(), uint32_t(ERROR_INVALID_DRIVE));
  // The drive that holds a host path most closely names it.
  EXPECT_EQ(*os2::os2_path_from_host(work_dir() / "docs" / "Letters" / "a.txt"), "E:\\a.txt");
  // b.txt lies in D's folder but outside E's deeper one, so D names it.
  EXPECT_EQ(*os2::os2_path_from_host(work_dir() / "docs" / "b.txt"), "D:\\b.txt");
  // "docsx" begins with the same characters as "docs" but is not inside it, so folders must be
  // compared by whole components. The path falls back to C:, still the host root here, and the
  // lambda builds the expected name by turning the slashes round.
  EXPECT_EQ(*os2::os2_path_from_host(work_dir() / "docsx"), "C:" + [&] {
    std::string s = (work_dir() / "docsx").string();
    std::replace(s.begin(), s.end(), '/', '\\');
    return s;
  }());

  // C: moved elsewhere: paths outside every drive have no OS/2 name.
  map_drive("C", work_dir());
  // An entry for C replaces the default mapping to the host root, which leaves /usr/bin without
  // any drive.
  EXPECT_EQ(*os2::host_path_from_os2("C:\\docs"), work_dir() / "docs");
  EXPECT_EQ(os2::os2_path_from_host("/usr/bin").error(), uint32_t(ERROR_PATH_NOT_FOUND));
}

TEST_F(Paths, HostNamesAreFoundWhateverTheirCase) {
  fs::create_directories(work_dir() / "Program Files" / "Tools");
  os2_test::write_file(work_dir() / "Program Files" / "Tools" / "Quenvale.ini", "");
  // These two folders can exist side by side only where the host file system tells case apart.
  fs::create_directories(work_dir() / "exact");
  fs::create_directories(work_dir() / "EXACT");
  map_drive("W", work_dir());

  EXPECT_EQ(*os2::host_path_from_os2("W:\\PROGRAM FILES\\tools\\QUENVALE.INI"),
            work_dir() / "Program Files" / "Tools" / "Quenvale.ini");
  // An exact match wins over one that differs in case.
  EXPECT_EQ(*os2::host_path_from_os2("W:\\EXACT"), work_dir() / "EXACT");
  EXPECT_EQ(*os2::host_path_from_os2("W:\\exact"), work_dir() / "exact");
  // From the first missing component on, the name is kept as given.
  EXPECT_EQ(*os2::host_path_from_os2("W:\\program files\\New\\A.INI"), work_dir() / "Program Files" / "New" / "A.INI");
  // Host paths get the same lookup.
  EXPECT_EQ(*os2::resolve_file_name((work_dir() / "PROGRAM FILES\\TOOLS\\quenvale.ini").string()),
            work_dir() / "Program Files" / "Tools" / "Quenvale.ini");
}

TEST_F(Paths, LibraryPathFromTheSystemProfile) {
  fs::create_directories(work_dir() / "Lib");
  map_drive("L", work_dir());
  // The empty entries, between the two semicolons and after the last, must vanish from the result.
  // The second real entry is a host path to a folder that does not exist, and it is kept all the
  // same; the order is that of the profile.
  std::string value = "L:\\LIB;;" + (work_dir() / "other").string() + ";";
  ASSERT_TRUE(PrfWriteProfileString(HINI_SYSTEMPROFILE, os2::kSystemApp, os2::kLibraryPathKey, value.c_str()));
  EXPECT_EQ(os2::library_path(), (std::vector<fs::path>{work_dir() / "Lib", work_dir() / "other"}));
}

}  // namespace
