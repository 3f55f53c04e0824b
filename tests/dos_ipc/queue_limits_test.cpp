// A queue's owner under many writers, in real processes: it takes no more
// than its share of writers from one process, so that another is still
// served, keeps serving those it has when it
// runs out of descriptors, and sleeps instead of spinning on connections
// it cannot take yet. Writers kept waiting get in when others leave.
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "dos/ipc/queue_endpoint.h"
#include "ipc_fixture.h"
#include "os2.h"

namespace {

constexpr const char* kQueue = "\\QUEUES\\TEST\\LIMITS.QUE";
constexpr ULONG kReady = 0xfffe, kStop = 0xffff;

// Requests the owner reports having read, over a pipe.
class Reports {
 public:
  Reports() { EXPECT_EQ(::pipe(m_fds), 0); }
  ~Reports() {
    ::close(m_fds[0]);
    ::close(m_fds[1]);
  }
  int write_end() const { return m_fds[1]; }
  // The next request read, or 0 when none comes within 20 seconds.
  ULONG next() {
    pollfd ready{m_fds[0], POLLIN, 0};
    ULONG request = 0;
    if (::poll(&ready, 1, 20000) != 1 || ::read(m_fds[0], &request, sizeof request) != sizeof request) return 0;
    return request;
  }

 private:
  int m_fds[2];
};

// The owner: creates the queue, lowers its descriptor limit to leave room
// for `spare` more descriptors when `spare` is given, then reads and
// reports every element until kStop.
int serve(int report, std::optional<int> spare) {
  HQUEUE hq = 0;
  if (DosCreateQueue(&hq, QUE_FIFO, kQueue) != NO_ERROR) return 1;
  if (spare) {
    int highest = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
      highest = std::max(highest, std::stoi(entry.path().filename().string()));
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = rlim_t(highest + 1 + *spare);
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) return 2;
    // Fill the gaps below the limit too, then free exactly `spare`.
    std::vector<int> fillers;
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) fillers.push_back(fd);
    for (int i = 0; i < *spare && !fillers.empty(); ++i) {
      ::close(fillers.back());
      fillers.pop_back();
    }
  }
  for (ULONG request = kReady; request != kStop;) {
    if (::write(report, &request, sizeof request) != sizeof request) return 3;
    REQUESTDATA data{};
    ULONG length = 0;
    PVOID address = nullptr;
    BYTE priority = 0;
    if (DosReadQueue(hq, &data, &length, &address, 0, DCWW_WAIT, &priority, 0) != NO_ERROR) return 4;
    request = data.ulData;
  }
  return DosCloseQueue(hq) == NO_ERROR ? 0 : 5;
}

size_t open_descriptors(pid_t pid) {
  auto fds = std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd");
  return size_t(std::distance(begin(fds), end(fds)));
}

// How many of `samples` looks at a process found it running or runnable
// rather than asleep.
int times_found_running(pid_t pid, int samples) {
  int running = 0;
  for (int i = 0; i < samples; ++i) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    auto close = line.rfind(')');
    if (close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'R') ++running;
    ::usleep(10000);
  }
  return running;
}

std::vector<HQUEUE> open_writers(size_t count) {
  std::vector<HQUEUE> writers(count);
  PID pid = 0;
  for (HQUEUE& hq : writers) EXPECT_EQ(DosOpenQueue(&pid, &hq, kQueue), NO_ERROR);
  return writers;
}

// Tells the owner to finish through a writer it has taken, and checks it did.
class QueueLimitsTest : public IpcTest {
 protected:
  void stop(pid_t owner, HQUEUE writer) {
    ASSERT_EQ(DosWriteQueue(writer, kStop, 0, nullptr, 0), NO_ERROR);
    EXPECT_EQ(wait_child(owner), 0);
  }
};

// One process opening more writers than the whole queue takes: it gets its
// share, and a process that comes after it is still served.
TEST_F(QueueLimitsTest, OneProcessTakesNoMoreThanItsShareOfWriters) {
  constexpr size_t kShare = os2::ipc::QueueEndpoint::kMaxWritersPerPeer;
  constexpr size_t kOpened = os2::ipc::QueueEndpoint::kMaxWriters + 20;
  constexpr ULONG kNewcomer = 0xfff0;
  rlimit saved{};
  ::getrlimit(RLIMIT_NOFILE, &saved);
  if (saved.rlim_max < kOpened + 200) GTEST_SKIP() << "the descriptor limit leaves no room for the writers";
  rlimit raised = saved;
  raised.rlim_cur = std::max<rlim_t>(saved.rlim_cur, kOpened + 200);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &raised), 0);

  Reports reports;
  pid_t owner = fork_child([&] { return serve(reports.write_end(), std::nullopt); });
  ASSERT_EQ(reports.next(), kReady);
  size_t before = open_descriptors(owner);

  // Opens and writes past the share fail, or are lost with their connection.
  std::vector<HQUEUE> writers(kOpened);
  for (size_t i = 0; i < writers.size(); ++i) {
    PID pid = 0;
    if (DosOpenQueue(&pid, &writers[i], kQueue) == NO_ERROR) DosWriteQueue(writers[i], ULONG(i + 1), 0, nullptr, 0);
  }
  pid_t newcomer = fork_child([&]() -> int {
    std::vector<HQUEUE> mine = open_writers(1);
    return DosWriteQueue(mine[0], kNewcomer, 0, nullptr, 0) == NO_ERROR ? 0 : 1;
  });
  std::set<ULONG> seen;
  while (!seen.count(kNewcomer)) {
    ULONG request = reports.next();
    ASSERT_NE(request, 0u) << "the newcomer was not served; " << seen.size() << " elements arrived";
    seen.insert(request);
  }
  EXPECT_EQ(wait_child(newcomer), 0);
  seen.erase(kNewcomer);
  EXPECT_EQ(seen.size(), kShare);
  EXPECT_EQ(*seen.rbegin(), ULONG(kShare)) << "a writer beyond the share was taken";
  EXPECT_LE(open_descriptors(owner), before + kShare + 1);
  stop(owner, writers[0]);
  for (HQUEUE writer : writers)
    if (writer) DosCloseQueue(writer);
  ::setrlimit(RLIMIT_NOFILE, &saved);
}

TEST_F(QueueLimitsTest, OwnerOutOfDescriptorsServesItsWritersAndSleeps) {
  constexpr int kSpare = 4, kWriters = 30;
  Reports reports;
  pid_t owner = fork_child([&] { return serve(reports.write_end(), kSpare); });
  ASSERT_EQ(reports.next(), kReady);
  std::vector<HQUEUE> writers = open_writers(kWriters);

  // The first writer is served while the others wait for descriptors...
  ASSERT_EQ(DosWriteQueue(writers[0], 1, 0, nullptr, 0), NO_ERROR);
  ASSERT_EQ(reports.next(), 1u);
  // ...and the owner sleeps meanwhile, rather than polling a listener it
  // cannot take connections from.
  EXPECT_LE(times_found_running(owner, 50), 10);
  ASSERT_EQ(DosWriteQueue(writers[0], 2, 0, nullptr, 0), NO_ERROR);
  EXPECT_EQ(reports.next(), 2u);

  // Each writer that leaves frees a descriptor for one that waits, until
  // every element has come through.
  ASSERT_EQ(DosCloseQueue(writers[0]), NO_ERROR);
  for (int i = 1; i < kWriters; ++i) ASSERT_EQ(DosWriteQueue(writers[i], ULONG(i + 2), 0, nullptr, 0), NO_ERROR);
  for (int done = 1; done < kWriters; ++done) {
    ULONG request = reports.next();
    ASSERT_GE(request, 3u) << "after " << done << " writers";
    EXPECT_EQ(DosCloseQueue(writers[request - 2]), NO_ERROR);
  }
  HQUEUE last = open_writers(1)[0];
  stop(owner, last);
  DosCloseQueue(last);
}

}  // namespace
