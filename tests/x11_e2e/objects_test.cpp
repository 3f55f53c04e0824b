// A corner's objects opened on a real desktop: a data file goes to the
// desktop's default application for its type (here a recording handler
// made the default with xdg-mime in a private XDG configuration), a folder
// opens as a view of the shell host on the X screen. The host runs as a
// user runs it: VINTREL registered by TOLVANE, then wpshost.
#include "quenvale_process.h"  // first: Xlib's macros break GoogleTest

#include <chrono>
#include <fstream>
#include <thread>

#include "wps/host_client.h"
#include "wps/path_bridge.h"

namespace qv_e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class ObjectsOnTheDesktop : public QuenvaleProcessTest {
 protected:
  void SetUp() override {
    QuenvaleProcessTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    make_recording_handler();
    join_layer();
    ASSERT_EQ(run({TOLVANE, "i"}), 1);  // TOLVANE always ends with 1
    m_host = spawn({WPSHOST});
    ASSERT_GT(m_host, 0);
    m_children.push_back(m_host);
  }

  // A handler that writes the arguments it got, one a line, and the
  // default application for text/plain in this case's XDG folders only.
  void make_recording_handler() {
    fs::path bin = m_dir / "bin", apps = m_dir / "data" / "applications";
    fs::create_directories(bin);
    fs::create_directories(apps);
    fs::create_directories(m_dir / "config");
    m_record = m_dir / "opened";
    std::ofstream(bin / "recorder") << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" << m_record.string() << ".tmp\"\nmv \""
                                    << m_record.string() << ".tmp\" \"" << m_record.string() << "\"\n";
    fs::permissions(bin / "recorder", fs::perms::owner_all);
    std::ofstream(apps / "recorder.desktop") << "[Desktop Entry]\nType=Application\nName=Recorder\nExec="
                                             << (bin / "recorder").string() << " %f\nMimeType=text/plain;\n";
    m_env.push_back("XDG_CONFIG_HOME=" + (m_dir / "config").string());
    m_env.push_back("XDG_DATA_HOME=" + (m_dir / "data").string());
    m_env.push_back("XDG_CURRENT_DESKTOP=");
    ASSERT_EQ(run({"xdg-mime", "default", "recorder.desktop", "text/plain"}), 0);
  }

  // The object's handle, once the host answers.
  HOBJECT handle_of(const fs::path& path) {
    std::string name = os2::wps::os2_name_of(path).value_or("");
    HOBJECT object = NULLHANDLE;
    auto give_up = std::chrono::steady_clock::now() + 20s;
    while ((object = os2::wps::client_query_object(name.c_str())) == NULLHANDLE &&
           std::chrono::steady_clock::now() < give_up)
      std::this_thread::sleep_for(20ms);
    return object;
  }

  std::string recorded() {
    std::ifstream in(m_record);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  pid_t m_host = -1;
  fs::path m_record;
};

TEST_F(ObjectsOnTheDesktop, DataFileOpensWithTheDefaultApplicationAndFolderAsAHostView) {
  fs::path docs = m_dir / "docs";
  fs::create_directories(docs);
  fs::path note = docs / "note.txt";
  std::ofstream(note) << "plain text\n";
  HOBJECT file = handle_of(note);
  HOBJECT folder = handle_of(docs);
  ASSERT_NE(file, NULLHANDLE);
  ASSERT_NE(folder, NULLHANDLE);
  set_value("Upper Left", "Objects 0", le32(file));
  set_value("Lower Left", "Objects 0", le32(folder));
  start_quenvale();

  EXPECT_TRUE(arrive_until(0, 0, [&] { return fs::exists(m_record); }));
  EXPECT_EQ(recorded(), note.string() + "\n");
  EXPECT_TRUE(arrive_until(0, 799, [&] { return client_of_pid(m_host) != 0; }));
}

}  // namespace
}  // namespace qv_e2e
