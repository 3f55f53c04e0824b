// Where the layer keeps its state: read from the environment on each call,
// and a runtime directory nobody else can use.
#include <sys/stat.h>

#include "dos/system_dirs.h"
#include "temp_system_dir.h"

namespace {

namespace fs = std::filesystem;

class SystemDirs : public os2_test::TempSystemDir {
 protected:
  void SetUp() override {
    TempSystemDir::SetUp();
    for (const char* name : {"XDG_DATA_HOME", "XDG_RUNTIME_DIR", "HOME"})
      if (const char* value = ::getenv(name)) m_saved.emplace_back(name, value);
  }
  void TearDown() override {
    for (const char* name : {"XDG_DATA_HOME", "XDG_RUNTIME_DIR", "HOME"}) ::unsetenv(name);
    for (auto& [name, value] : m_saved) ::setenv(name.c_str(), value.c_str(), 1);
    TempSystemDir::TearDown();
  }

 private:
  std::vector<std::pair<std::string, std::string>> m_saved;
};

TEST_F(SystemDirs, SystemDirectoryFollowsTheEnvironment) {
  EXPECT_EQ(os2::system_directory(), system_dir());
  ::unsetenv("OS2_SYSTEM");
  ::setenv("XDG_DATA_HOME", (work_dir() / "data").c_str(), 1);
  EXPECT_EQ(os2::system_directory(), work_dir() / "data" / "os2");
  ::unsetenv("XDG_DATA_HOME");
  ::setenv("HOME", (work_dir() / "home").c_str(), 1);
  EXPECT_EQ(os2::system_directory(), work_dir() / "home" / ".local" / "share" / "os2");
  EXPECT_TRUE(fs::is_directory(os2::system_directory()));
}

TEST_F(SystemDirs, RuntimeDirectoryIsPrivate) {
  ::setenv("XDG_RUNTIME_DIR", work_dir().c_str(), 1);
  fs::path dir = os2::runtime_directory();
  EXPECT_EQ(dir, work_dir() / "os2");
  struct stat st{};
  ASSERT_EQ(::stat(dir.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // Opened up to others, it is refused rather than used.
  ::chmod(dir.c_str(), 0755);
  std::error_code error;
  EXPECT_TRUE(os2::runtime_directory(error).empty());
  EXPECT_TRUE(error);
  EXPECT_THROW(os2::runtime_directory(), fs::filesystem_error);

  // So is a file standing in its place.
  fs::remove(dir);
  os2_test::write_file(dir, "x");
  EXPECT_TRUE(os2::runtime_directory(error).empty());
}

}  // namespace
