// A program started through a link in another folder takes that folder as
// its own (its module name lies there), and still finds the modules that
// lie beside its real file.
#include <algorithm>

#include "os2.h"
#include "temp_system_dir.h"

namespace {

namespace fs = std::filesystem;

class StartedName : public os2_test::TempSystemDir {};

std::string os2_name_of(const fs::path& host) {
  std::string out = "C:" + host.lexically_normal().string();
  std::replace(out.begin(), out.end(), '/', '\\');
  return out;
}

TEST_F(StartedName, FolderIsWhereTheProgramWasStartedFrom) {
  fs::path real = fs::canonical(MODULE_NAME_CHILD);
  fs::path link = work_dir() / "linked";
  fs::create_directories(link);
  fs::create_symlink(real, link / "child");
  struct Case {
    fs::path started;
    fs::path folder;
  };
  for (const Case& c : {Case{real, real.parent_path()}, Case{link / "child", link}}) {
    // The sample module lies beside the real program only.
    auto run = os2_test::run_program({c.started.string(), "SampleMod"});
    ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << c.started;
    EXPECT_EQ(run.output, os2_name_of(c.folder / c.started.filename()) + "\n0\n") << c.started;
  }
}

}  // namespace
