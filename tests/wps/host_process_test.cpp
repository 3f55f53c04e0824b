// The shell host as its own process: it builds registered classes when it
// starts, serves the object services of other processes, keeps handles
// across restarts, and stops cleanly; without it the services fail at once.
#include <gtest/gtest.h>

#include <signal.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "host_process.h"
#include "os2.h"
#include "dos/ipc/queue_element.h"
#include "dos/ipc/queue_name.h"
#include "dos/ipc/shared_memory.h"
#include "dos/ipc/shared_registry_table.h"
#include "wps/handle_store.h"
#include "wps/host_client.h"
#include "wps/host_protocol.h"
#include "wps/path_bridge.h"
#include "wps_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace os2::wps;
using wps_test::HostProcess;

class HostProcessTest : public wps_test::WpsEnvironmentTest {
 protected:
  std::string os2_name(const fs::path& path) { return os2_name_of(path).value(); }
};

TEST_F(HostProcessTest, ServicesFailAtOnceWithoutAHost) {
  EXPECT_FALSE(host_running());
  EXPECT_EQ(WinQueryObject("<WP_DESKTOP>"), 0u);
  EXPECT_EQ(WinSetObjectData(0x30001, "OPEN=DEFAULT"), FALSE);
  EXPECT_EQ(client_count_views(0x30001), 0u);
  EXPECT_EQ(client_stop_host(), FALSE);
}

TEST_F(HostProcessTest, RegisteredReplacementIsBuiltAtEveryStart) {
  ASSERT_TRUE(WinRegisterObjectClass("WPSTestRyx", "wpstestclass"));
  ASSERT_TRUE(WinReplaceObjectClass("WPObject", "WPSTestRyx", TRUE));
  for (int start = 0; start < 2; ++start) {
    HostProcess host;
    ASSERT_TRUE(host.start());
    EXPECT_TRUE(fs::exists(m_system / ("classinit-" + std::to_string(host.pid()))));
    EXPECT_EQ(host.stop(), 0);
  }
}

TEST_F(HostProcessTest, ViewsOpenAndCloseOnRequest) {
  fs::path dir = make_dir("Reports");
  make_file("Reports/q1.txt");
  HostProcess host;
  ASSERT_TRUE(host.start());
  HOBJECT folder = WinQueryObject(os2_name(dir).c_str());
  HOBJECT file = client_query_object(os2_name(dir / "q1.txt").c_str());
  ASSERT_NE(folder, 0u);
  ASSERT_NE(file, 0u);
  EXPECT_EQ(client_query_object(os2_name(dir / "missing.txt").c_str()), 0u);
  EXPECT_EQ(client_query_record(file), 0u);  // no open view shows it yet

  EXPECT_TRUE(WinSetObjectData(folder, "OPEN=DEFAULT"));
  EXPECT_EQ(client_count_views(folder), 1u);
  EXPECT_NE(client_query_record(file), 0u);
  EXPECT_TRUE(client_set_object_data(folder, "OPEN=DEFAULT"));  // brought forward, not opened twice
  EXPECT_EQ(client_count_views(folder), 1u);

  EXPECT_EQ(client_close_views(folder), 1u);
  EXPECT_EQ(client_count_views(folder), 0u);
  EXPECT_EQ(client_query_record(file), 0u);
  EXPECT_FALSE(WinSetObjectData(0x7777777, "OPEN=DEFAULT"));
  EXPECT_EQ(WinQueryObject("relative\\name"), 0u);  // only fully qualified names and object ids
  EXPECT_EQ(host.stop(), 0);
}

TEST_F(HostProcessTest, HandlesStayTheSameAcrossARestart) {
  fs::path file = make_file("notes.txt");
  HOBJECT desktop = 0, notes = 0;
  {
    HostProcess host;
    ASSERT_TRUE(host.start());
    desktop = client_query_object("<WP_DESKTOP>");
    notes = client_query_object(os2_name(file).c_str());
    ASSERT_NE(notes, 0u);
    EXPECT_EQ(host.stop(), 0);
  }
  HostProcess host;
  ASSERT_TRUE(host.start());
  EXPECT_EQ(client_query_object("<WP_DESKTOP>"), desktop);
  EXPECT_EQ(client_query_object(os2_name(file).c_str()), notes);
  HOBJECT other = client_query_object(os2_name(make_file("other.txt")).c_str());
  EXPECT_NE(other, 0u);
  EXPECT_NE(other, notes);
  EXPECT_EQ(host.stop(), 0);
}

// Requests are checked before the host acts: a reply never goes to a queue
// outside the reply namespace, and a malformed request is dropped without
// disturbing the ones after it.
// A calling thread keeps its reply queue from call to call, and any process
// of the user may write to it: an element from anyone but the host is never
// taken for the host's answer.
TEST_F(HostProcessTest, OnlyTheHostAnswersACall) {
  fs::path file = make_file("answer.txt");
  HostProcess host;
  ASSERT_TRUE(host.start());
  HOBJECT handle = client_query_object(os2_name(file).c_str());  // the thread's reply queue now exists
  ASSERT_NE(handle, 0u);
  std::string host_stem = os2::ipc::endpoint_stem(os2::ipc::canonical_queue_name(kHostQueue).value());
  std::vector<fs::path> replies;
  for (const auto& entry : fs::directory_iterator(m_runtime / "os2" / "queues"))
    if (entry.path().extension() == ".sock" && entry.path().stem() != host_stem) replies.push_back(entry.path());
  ASSERT_EQ(replies.size(), 1u);
  pid_t stray = ::fork();
  if (stray == 0) {
    int fd = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, replies[0].c_str(), sizeof address.sun_path - 1);
    os2::ipc::WireElement wire{os2::ipc::kWireMagic, 0, handle + 1, 0, 0, 0};
    bool sent = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                ::send(fd, &wire, sizeof wire, 0) == static_cast<ssize_t>(sizeof wire);
    ::_exit(sent ? 0 : 1);
  }
  int status = -1;
  ASSERT_EQ(::waitpid(stray, &status, 0), stray);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(client_query_object(os2_name(file).c_str()), handle);
  EXPECT_EQ(host.stop(), 0);
}

// A program whose exit handlers still ask the host (after the main
// thread's own reply queue and descriptors have gone with its thread
// locals) gets its answer, and nothing is used after it was freed.
std::string g_name_at_exit;
int g_answer_fd = -1;

void ask_at_exit() {
  HOBJECT handle = client_query_object(g_name_at_exit.c_str());
  [[maybe_unused]] ssize_t written = ::write(g_answer_fd, &handle, sizeof handle);
}

TEST_F(HostProcessTest, ACallFromAnExitHandlerIsAnswered) {
  fs::path file = make_file("at exit.txt");
  HostProcess host;
  ASSERT_TRUE(host.start());
  HOBJECT handle = client_query_object(os2_name(file).c_str());
  ASSERT_NE(handle, 0u);
  int answer[2];
  ASSERT_EQ(::pipe(answer), 0);
  pid_t program = ::fork();
  if (program == 0) {
    ::close(answer[0]);
    g_answer_fd = answer[1];
    g_name_at_exit = os2_name(file);
    std::atexit(ask_at_exit);
    // The main thread's thread locals go before the exit handlers run.
    std::exit(client_query_object(g_name_at_exit.c_str()) != 0 ? 0 : 1);
  }
  ::close(answer[1]);
  HOBJECT asked = 0;
  EXPECT_EQ(::read(answer[0], &asked, sizeof asked), static_cast<ssize_t>(sizeof asked));
  ::close(answer[0]);
  int status = -1;
  ASSERT_EQ(::waitpid(program, &status, 0), program);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_EQ(asked, handle);
  EXPECT_EQ(host.stop(), 0);
}

// Each calling thread keeps one reply queue for all its calls, and it goes
// when the thread ends.
TEST_F(HostProcessTest, AThreadsReplyQueueLastsAsLongAsTheThread) {
  fs::path file = make_file("kept.txt");
  HostProcess host;
  ASSERT_TRUE(host.start());
  auto endpoints = [&] {
    size_t n = 0;
    for (const auto& entry : fs::directory_iterator(m_runtime / "os2" / "queues"))
      n += entry.path().extension() == ".sock";
    return n;
  };
  size_t before = endpoints();  // the host's own queue
  size_t during = 0;
  std::thread caller([&] {
    for (int i = 0; i < 3; ++i) EXPECT_NE(client_query_object(os2_name(file).c_str()), 0u);
    during = endpoints();
  });
  caller.join();
  EXPECT_EQ(during, before + 1);
  EXPECT_EQ(endpoints(), before);
  EXPECT_EQ(host.stop(), 0);
}

TEST_F(HostProcessTest, MalformedRequestsAreDropped) {
  HostProcess host;
  ASSERT_TRUE(host.start());
  HQUEUE bystander = 0;  // a queue of some other program
  ASSERT_EQ(DosCreateQueue(&bystander, QUE_FIFO | QUE_CONVERT_ADDRESS, "\\QUEUES\\BYSTANDER.QUE"), NO_ERROR);
  PID host_pid = 0;
  HQUEUE host_queue = 0;
  ASSERT_EQ(DosOpenQueue(&host_pid, &host_queue, kHostQueue), NO_ERROR);

  void* page = nullptr;
  ASSERT_EQ(DosAllocSharedMem(&page, nullptr, sizeof(HostRequest), PAG_COMMIT | PAG_READ | PAG_WRITE | OBJ_GIVEABLE),
            NO_ERROR);
  auto* request = static_cast<HostRequest*>(page);
  request->magic = kRequestMagic;
  std::strcpy(request->reply_queue, "\\QUEUES\\BYSTANDER.QUE");
  std::strcpy(request->text, "<WP_DESKTOP>");
  ASSERT_EQ(DosGiveSharedMem(page, host_pid, PAG_READ | PAG_WRITE), NO_ERROR);
  const ULONG query = static_cast<ULONG>(HostCommand::QueryObject);
  EXPECT_EQ(DosWriteQueue(host_queue, query, sizeof(HostRequest), page, 0), NO_ERROR);  // foreign reply queue
  EXPECT_EQ(DosWriteQueue(host_queue, query, sizeof(HostRequest), static_cast<char*>(page) + 8, 0), NO_ERROR);
  EXPECT_EQ(DosWriteQueue(host_queue, query, 12, nullptr, 0), NO_ERROR);
  EXPECT_EQ(DosWriteQueue(host_queue, 99, sizeof(HostRequest), page, 0), NO_ERROR);
  // A block refused for its length is released all the same.
  void* refused = nullptr;
  ASSERT_EQ(DosAllocSharedMem(&refused, nullptr, 2 * sizeof(HostRequest), PAG_COMMIT | PAG_READ | PAG_WRITE | OBJ_GIVEABLE),
            NO_ERROR);
  ASSERT_EQ(DosGiveSharedMem(refused, host_pid, PAG_READ | PAG_WRITE), NO_ERROR);
  EXPECT_EQ(DosWriteQueue(host_queue, query, 2 * sizeof(HostRequest), refused, 0), NO_ERROR);
  EXPECT_EQ(DosFreeMem(refused), NO_ERROR);

  EXPECT_NE(client_query_object("<WP_DESKTOP>"), 0u);  // served after all of the above
  REQUESTDATA from{};
  ULONG length = 0;
  PVOID data = nullptr;
  BYTE priority = 0;
  EXPECT_EQ(DosReadQueue(bystander, &from, &length, &data, 0, DCWW_NOWAIT, &priority, 0), ULONG{ERROR_QUE_EMPTY});
  DosCloseQueue(host_queue);
  DosCloseQueue(bystander);
  DosFreeMem(page);
  EXPECT_TRUE(os2::ipc::live_shared_blocks().empty()) << "the host kept a block it refused";
  EXPECT_EQ(host.stop(), 0);
}

// A new handle goes to a journal at once, so a host killed outright hands
// out the same handles after its restart, and never one of them again for
// another object.
TEST_F(HostProcessTest, HandlesSurviveAHostKilledOutright) {
  std::vector<fs::path> files;
  std::vector<HOBJECT> handles;
  for (int i = 0; i < 3; ++i) files.push_back(make_file("kept" + std::to_string(i) + ".txt"));
  {
    HostProcess host;
    ASSERT_TRUE(host.start());
    for (const fs::path& file : files) handles.push_back(client_query_object(os2_name(file).c_str()));
    host.signal(SIGKILL);
  }
  for (HOBJECT handle : handles) ASSERT_NE(handle, 0u);
  for (int start = 0; start < 2; ++start) {
    HostProcess host;
    ASSERT_TRUE(host.start());
    for (size_t i = 0; i < files.size(); ++i) EXPECT_EQ(client_query_object(os2_name(files[i]).c_str()), handles[i]);
    HOBJECT other = client_query_object(os2_name(make_file("new" + std::to_string(start) + ".txt")).c_str());
    EXPECT_NE(other, 0u);
    EXPECT_EQ(std::count(handles.begin(), handles.end(), other), 0);
    handles.push_back(other);
    // The first restart ends cleanly and folds the journal; the second reads the profile.
    EXPECT_EQ(host.stop(), 0);
  }
  EXPECT_EQ(fs::file_size(m_system / HandleStore::kJournalName), 0u);
}

// Another process of the user takes the registry's lock by an owner value
// that names no thread while the host serves: the host's wait for it ends,
// and the host still ends on SIGTERM.
TEST_F(HostProcessTest, ARegistryLockNeverLetGoDoesNotHangTheHost) {
  HostProcess host;
  ASSERT_TRUE(host.start());
  PID host_pid = 0;
  HQUEUE host_queue = 0;
  ASSERT_EQ(DosOpenQueue(&host_pid, &host_queue, kHostQueue), NO_ERROR);
  const ULONG query = static_cast<ULONG>(HostCommand::QueryObject);
  fs::path shared = m_runtime / "os2" / "shm";
  void* page = nullptr;
  ASSERT_EQ(DosAllocSharedMem(&page, nullptr, sizeof(HostRequest), PAG_COMMIT | PAG_READ | PAG_WRITE | OBJ_GIVEABLE),
            NO_ERROR);
  ASSERT_EQ(DosGiveSharedMem(page, host_pid, PAG_READ | PAG_WRITE), NO_ERROR);

  int fd = ::open((shared / os2::ipc::kTableFile).c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  void* mapped = ::mmap(nullptr, sizeof(os2::ipc::RegistryTable), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  ::close(fd);
  ASSERT_NE(mapped, MAP_FAILED);
  auto* table = static_cast<os2::ipc::RegistryTable*>(mapped);
  int saved = table->mutex.__data.__lock;
  table->mutex.__data.__lock = 0x3ffffff0;  // a thread that does not exist
  EXPECT_EQ(DosWriteQueue(host_queue, query, sizeof(HostRequest), page, 0), NO_ERROR);
  EXPECT_EQ(host.signal(SIGTERM), 0);
  table->mutex.__data.__lock = saved;
  ::munmap(mapped, sizeof(os2::ipc::RegistryTable));
  DosCloseQueue(host_queue);
  DosFreeMem(page);
}

TEST_F(HostProcessTest, StopsCleanlyOnSignalsAndRefusesASecondHost) {
  HostProcess host;
  ASSERT_TRUE(host.start());
  EXPECT_EQ(HostProcess::run_to_end(), 4);  // the host queue is taken
  EXPECT_TRUE(host_running());
  EXPECT_EQ(host.signal(SIGTERM), 0);
  EXPECT_FALSE(host_running());
}

}  // namespace
