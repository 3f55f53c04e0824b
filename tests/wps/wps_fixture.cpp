// The per-case environment; see wps_fixture.h.
#include "wps_fixture.h"

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <fstream>

#include "dos/ipc/kept_queues.h"
#include "dos/ipc/shared_memory.h"
#include "wps/host_client.h"

namespace wps_test {

namespace fs = std::filesystem;

void WpsEnvironmentTest::SetUp() {
  std::string pattern = (fs::temp_directory_path() / "wps-test-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  m_root = pattern;
  m_system = m_root / "system";
  m_runtime = m_root / "run";
  fs::create_directories(m_system);
  fs::create_directories(m_runtime);
  fs::permissions(m_runtime, fs::perms::owner_all, fs::perm_options::replace);
  ::setenv("OS2_SYSTEM", m_system.c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", m_runtime.c_str(), 1);
}

void WpsEnvironmentTest::TearDown() {
  os2::ipc::drop_block_cache();  // this process's freed blocks kept for reuse
  os2::wps::client_drop_reply_queue();  // and this thread's reply queue
  os2::ipc::close_set_aside_queues();   // and the queues closed and kept for reuse
  // Inspecting the blocks also sweeps away those of dead holders (a killed host).
  EXPECT_TRUE(os2::ipc::live_shared_blocks().empty());
  EXPECT_EQ(runtime_leftovers(), std::vector<std::string>{});
  // No child process (a shell host) may outlive its case.
  errno = 0;
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
  std::error_code ignored;
  fs::remove_all(m_root, ignored);
}

fs::path WpsEnvironmentTest::make_dir(const std::string& relative) {
  fs::path dir = m_root / relative;
  fs::create_directories(dir);
  return dir;
}

fs::path WpsEnvironmentTest::make_file(const std::string& relative, const std::string& content) {
  fs::path file = m_root / relative;
  fs::create_directories(file.parent_path());
  std::ofstream(file) << content;
  return file;
}

std::vector<std::string> WpsEnvironmentTest::runtime_leftovers() const {
  std::vector<std::string> left;
  std::error_code error;
  for (const char* folder : {"queues", "shm"}) {
    fs::path dir = m_runtime / "os2" / folder;
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
      std::string name = it->path().filename().string();
      // The shared-memory registry itself stays; only blocks and endpoints count.
      if (std::string(folder) == "shm" && name.rfind("block", 0) != 0) continue;
      left.push_back(std::string(folder) + "/" + name);
    }
  }
  return left;
}

}  // namespace wps_test
