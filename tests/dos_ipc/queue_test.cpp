// Named queues between real processes: names, element fields, ownership
// of a name, dead creators, foreign users, and readers woken by close.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dos/ipc/queue_name.h"
#include "ipc_fixture.h"
#include "os2.h"

namespace {

// The tests that use this name create a queue under it one at a time. A second create while the
// first queue is open is refused as a duplicate, so loops must close it before the next round.
constexpr const char* kMain = "\\QUEUES\\TEST\\MAIN.QUE";

// The result of one read. The starting priority 0xff lies outside the accepted range 0 to 15, so a
// read that stored no priority cannot pass for a match.
struct Read {
  APIRET rc = 0;
  REQUESTDATA request{};
  ULONG length = 0;
  PVOID data = nullptr;
  BYTE priority = 0xff;
};

// Takes the next element: element code 0 asks for the head of the queue, not for one found by a
// peek. The default blocks until an element comes, so a test that expects an empty queue must pass
// DCWW_NOWAIT or it would hang.
Read read_queue(HQUEUE hq, ULONG wait = DCWW_WAIT) {
  Read r;
  r.rc = DosReadQueue(hq, &r.request, &r.length, &r.data, 0, wait, &r.priority, 0);
  return r;
}

using QueueTest = IpcTest;

TEST_F(QueueTest, NamesIgnoreCaseAndSeparator) {
  HQUEUE created = 0, opened = 0;
  PID pid = 0;
  ASSERT_EQ(DosCreateQueue(&created, QUE_FIFO | QUE_CONVERT_ADDRESS, kMain), NO_ERROR);
  // The first spelling changes case and separators throughout, the second mixes both separators in
  // one name. Each must lead to the queue created as kMain.
  for (const char* spelling : {"/queues/test/main.que", "\\Queues/Test\\Main.Que"}) {
    SCOPED_TRACE(spelling);
    HQUEUE again = 0;
    EXPECT_EQ(DosCreateQueue(&again, QUE_FIFO, spelling), ERROR_QUE_DUPLICATE);
    ASSERT_EQ(DosOpenQueue(&pid, &opened, spelling), NO_ERROR);
    EXPECT_EQ(pid, static_cast<PID>(::getpid()));
    // Closing an opened handle ends that handle alone. The queue stays, which the next spelling
    // relies on when it opens it again.
    EXPECT_EQ(DosCloseQueue(opened), NO_ERROR);
  }
  EXPECT_EQ(DosCloseQueue(created), NO_ERROR);
  // The creator's close takes the name away, so a valid name now gives "does not exist" rather
  // than "invalid".
  EXPECT_EQ(DosOpenQueue(&pid, &opened, kMain), ERROR_QUE_NAME_NOT_EXIST);
}

TEST_F(QueueTest, InvalidNamesAreRefused) {
  // The prefix has 8 characters, so the whole name has 268.
  const std::string too_long = "\\QUEUES\\" + std::string(260, 'X');
  // The cast gives the list a single element type; a bare nullptr would have its own type and the
  // list could not be deduced. The cases cover a missing prefix, a wrong prefix, empty parts at
  // the end and in the middle, a control character and excess length.
  for (const char* name : {(const char*)nullptr, "", "MAIN.QUE", "\\QUEUES\\", "\\QUEUES\\A\\", "\\QUEUES\\A\\\\B",
                           "\\PIPES\\A", "\\QUEUES\\A\x01", too_long.c_str()}) {
    SCOPED_TRACE(name ? name : "(null)");
    HQUEUE hq = 0;
    PID pid = 0;
    EXPECT_EQ(DosCreateQueue(&hq, QUE_FIFO, name), ERROR_QUE_INVALID_NAME);
    // An open must judge the form of the name too: no such queue exists, yet the answer is
    // "invalid name", not "name does not exist".
    EXPECT_EQ(DosOpenQueue(&pid, &hq, name), ERROR_QUE_INVALID_NAME);
  }
}

TEST_F(QueueTest, LongNamesStayDistinct) {
  // Both are too long for a socket address and share a long prefix, so
  // their endpoint files are hashed: they must still be two queues.
  std::string a = "\\QUEUES\\" + std::string(150, 'L') + "\\A.QUE";
  // Each name is 8 + 150 + 6 = 164 characters long and differs from the other in one letter near
  // the end, so a stem cut off at a fixed length would make them equal.
  std::string b = "\\QUEUES\\" + std::string(150, 'L') + "\\B.QUE";
  EXPECT_NE(os2::ipc::endpoint_stem(a), os2::ipc::endpoint_stem(b));
  HQUEUE qa = 0, qb = 0;
  ASSERT_EQ(DosCreateQueue(&qa, QUE_FIFO, a.c_str()), NO_ERROR);
  ASSERT_EQ(DosCreateQueue(&qb, QUE_FIFO, b.c_str()), NO_ERROR);
  HQUEUE writer = 0;
  PID pid = 0;
  ASSERT_EQ(DosOpenQueue(&pid, &writer, b.c_str()), NO_ERROR);
  ASSERT_EQ(DosWriteQueue(writer, 7, 0, nullptr, 0), NO_ERROR);
  // The element went to b, so a is read without waiting. If the two names shared an endpoint, the
  // 7 could turn up here.
  EXPECT_EQ(read_queue(qa, DCWW_NOWAIT).rc, ERROR_QUE_EMPTY);
  EXPECT_EQ(read_queue(qb).request.ulData, 7u);
  DosCloseQueue(writer);
  DosCloseQueue(qa);
  DosCloseQueue(qb);
}

TEST_F(QueueTest, EveryElementFieldCrossesProcesses) {
  // The address is kept as an integer because the values are just bit patterns to carry across;
  // nothing in the test dereferences them.
  struct Element {
    ULONG request;
    ULONG length;
    uintptr_t address;
    ULONG priority;
  };
  // The rows hold zeros, full 32-bit values, the largest pointer value and the top priority 15, so
  // a field that is narrowed, sign-extended or swapped on the way shows up.
  const std::vector<Element> elements = {
      {0, 0, 0, 0},
      {1, 12, 0x500000001000, 0},
      {2, 0xdeadbeef, 1, 15},
      {3, 4096, UINTPTR_MAX, 7},
      {0xffffffff, 0xffffffff, 0x7fffffffffff, 1},
  };
  HQUEUE hq = 0;
  ASSERT_EQ(DosCreateQueue(&hq, QUE_FIFO | QUE_CONVERT_ADDRESS, kMain), NO_ERROR);
  // Taken before the fork: inside the child getpid() would give the child's own id, and the check
  // of the owner would compare the wrong process.
  const PID parent = static_cast<PID>(::getpid());
  // Each failing step returns its own number, so the exit status tells the parent which call
  // failed.
  pid_t child = fork_child([&] {
    HQUEUE writer = 0;
    PID owner = 0;
    if (DosOpenQueue(&owner, &writer, kMain) != NO_ERROR) return 1;
    if (owner != parent) return 2;
    for (const Element& e : elements)
      if (DosWriteQueue(writer, e.request, e.length, reinterpret_cast<PVOID>(e.address), e.priority) != NO_ERROR)
        return 3;
    return DosCloseQueue(writer) == NO_ERROR ? 0 : 4;
  });
  for (const Element& e : elements) {
    SCOPED_TRACE(e.request);
    // The wait stands in for a signal between the processes: the parent may get here before the
    // child has written. The queue is FIFO, so the differing priorities do not disturb the order
    // of comparison.
    Read r = read_queue(hq);
    ASSERT_EQ(r.rc, NO_ERROR);
    // The pid is that of the writer, not of the queue's owner, which is this process.
    EXPECT_EQ(r.request.pid, static_cast<PID>(child));
    EXPECT_EQ(r.request.ulData, e.request);
    EXPECT_EQ(r.length, e.length);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(r.data), e.address);
    EXPECT_EQ(r.priority, e.priority);
  }
  EXPECT_EQ(wait_child(child), 0);
  EXPECT_EQ(read_queue(hq, DCWW_NOWAIT).rc, ERROR_QUE_EMPTY);
  EXPECT_EQ(DosCloseQueue(hq), NO_ERROR);
}

TEST_F(QueueTest, OrderFollowsTheQueueType) {
  struct Case {
    ULONG type;
    std::vector<ULONG> expected;  // request codes in read order
  };
  // Written in the order 1..4 with priorities 0, 5, 5, 2.
  const std::vector<Case> cases = {
      {QUE_FIFO, {1, 2, 3, 4}},
      {QUE_LIFO, {4, 3, 2, 1}},
      {QUE_PRIORITY, {2, 3, 4, 1}},
  };
  // Element i + 1 gets priorities[i]. By priority, 2 and 3 tie at 5 and keep their written order,
  // then comes 4 with priority 2, then 1 with 0, giving 2, 3, 4, 1. The other two types ignore the
  // priorities.
  const ULONG priorities[] = {0, 5, 5, 2};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    HQUEUE hq = 0, writer = 0;
    PID pid = 0;
    ASSERT_EQ(DosCreateQueue(&hq, c.type | QUE_CONVERT_ADDRESS, kMain), NO_ERROR);
    ASSERT_EQ(DosOpenQueue(&pid, &writer, kMain), NO_ERROR);
    // Mixed: the creator's own handle and an opened one.
    for (ULONG i = 0; i < 4; ++i) ASSERT_EQ(DosWriteQueue(i % 2 ? writer : hq, i + 1, 0, nullptr, priorities[i]), NO_ERROR);
    std::vector<ULONG> got;
    for (int i = 0; i < 4; ++i) got.push_back(read_queue(hq).request.ulData);
    EXPECT_EQ(got, c.expected);
    DosCloseQueue(writer);
    // The next case creates the same name with another type, which would be refused as a duplicate
    // if this queue were still open.
    DosCloseQueue(hq);
  }
}

TEST_F(QueueTest, NameInUseAcrossProcesses) {
  HQUEUE hq = 0;
  ASSERT_EQ(DosCreateQueue(&hq, QUE_FIFO | QUE_CONVERT_ADDRESS, kMain), NO_ERROR);
  // Exit status 1 means the name was taken, 0 that the child could create the queue, 2 any other
  // error. The spelling differs from kMain, so the clash must be found by the normalized name.
  auto try_create = [] {
    HQUEUE mine = 0;
    APIRET rc = DosCreateQueue(&mine, QUE_FIFO, "/queues/test/MAIN.que");
    if (rc == NO_ERROR) DosCloseQueue(mine);
    return rc == ERROR_QUE_DUPLICATE ? 1 : rc == NO_ERROR ? 0 : 2;
  };
  EXPECT_EQ(wait_child(fork_child(try_create)), 1);
  // The close has to come before the second child is forked; that child then finds the name free
  // and reports 0.
  ASSERT_EQ(DosCloseQueue(hq), NO_ERROR);
  EXPECT_EQ(wait_child(fork_child(try_create)), 0);
}

TEST_F(QueueTest, DeadCreatorsEndpointIsReclaimed) {
  enum class Next { opener, creator };
  // One round for each way of meeting the leftovers. The opener's round ends with an empty folder
  // and the creator's with a closed queue, so the order of the rounds does not matter.
  for (Next next : {Next::opener, Next::creator}) {
    SCOPED_TRACE(next == Next::opener ? "reclaimed by an opener" : "reclaimed by a creator");
    Signal created;
    pid_t child = fork_child([&] {
      HQUEUE hq = 0;
      if (DosCreateQueue(&hq, QUE_FIFO | QUE_CONVERT_ADDRESS, kMain) != NO_ERROR) return 1;
      // Posted once the queue exists, so the parent's open cannot come too early. The child then
      // sleeps until it is killed and never reaches a close.
      created.post();
      ::pause();
      return 0;
    });
    ASSERT_TRUE(created.wait());
    HQUEUE writer = 0;
    PID owner = 0;
    ASSERT_EQ(DosOpenQueue(&owner, &writer, kMain), NO_ERROR);
    EXPECT_EQ(owner, static_cast<PID>(child));
    kill_child(child);

    EXPECT_EQ(files_in(queue_folder()).size(), 2u) << "the dead creator's socket and lock";
    // The writer was connected to the dead process. Its handle must fail although the socket file
    // is still there.
    EXPECT_EQ(DosWriteQueue(writer, 1, 0, nullptr, 0), ERROR_QUE_INVALID_HANDLE);
    EXPECT_EQ(DosCloseQueue(writer), NO_ERROR);
    HQUEUE hq = 0;
    if (next == Next::opener) {
      // An open that finds nobody behind the files reports a missing name and also removes them,
      // as the empty folder shows.
      EXPECT_EQ(DosOpenQueue(&owner, &writer, kMain), ERROR_QUE_NAME_NOT_EXIST);
      EXPECT_TRUE(files_in(queue_folder()).empty());
    } else {
      // The leftover files must not count as a name in use: this create succeeds where a living
      // creator would have caused ERROR_QUE_DUPLICATE.
      ASSERT_EQ(DosCreateQueue(&hq, QUE_FIFO | QUE_CONVERT_ADDRESS, kMain), NO_ERROR);
      ASSERT_EQ(DosOpenQueue(&owner, &writer, kMain), NO_ERROR);
      // The name must now lead to this process, not to the pid of the dead child.
      EXPECT_EQ(owner, static_cast<PID>(::getpid()));
      EXPECT_EQ(DosWriteQueue(writer, 5, 0, nullptr, 0), NO_ERROR);
      EXPECT_EQ(read_queue(hq).request.ulData, 5u);
      DosCloseQueue(writer);
      DosCloseQueue(hq);
    }
  }
}

TEST_F(QueueTest, ACreatorThatExitsDeletesItsQueue) {
  pid_t child = fork_child([] {
    HQUEUE hq = 0;
    if (DosCreateQueue(&hq, QUE_FIFO | QUE_CONVERT_ADDRESS, kMain) != NO_ERROR) return 1;
    // std::exit runs exit handlers and static destructors, which leaves room for cleaning up. A
    // killed process gets no such chance and leaves its files behind.
    std::exit(0);  // an ordinary exit, without closing
    return 2;
  });
  EXPECT_EQ(wait_child(child), 0);
  EXPECT_TRUE(files_in(queue_folder()).empty());
}

// The queues folder removed (and so made anew) between two queues: the
// second queue must be where other processes look for it, and a folder that
// is no longer private is refused.
TEST_F(QueueTest, AQueuesFolderMadeAnewIsTheOneUsed) {
  // The field created is the result expected from the second create, the one made in the new
  // folder.
  struct Case {
    const char* what;
    std::filesystem::perms mode;
    APIRET created;
  };
  const Case cases[] = {
      {"made anew, private", std::filesystem::perms::owner_all, NO_ERROR},
      {"made anew, open to others", std::filesystem::perms::owner_all | std::filesystem::perms::group_exec,
       ERROR_ACCESS_DENIED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HQUEUE hq = 0;
    ASSERT_EQ(DosCreateQueue(&hq, QUE_FIFO | QUE_CONVERT_ADDRESS, kMain), NO_ERROR);
    // The first queue is closed before its folder goes, so the second create is not refused as a
    // duplicate.
    ASSERT_EQ(DosCloseQueue(hq), NO_ERROR);
    std::filesystem::remove_all(queue_folder());
    std::filesystem::create_directory(queue_folder());
    // create_directory is subject to the umask, so the mode is set explicitly and replaced as a
    // whole. The case then tests exactly the bits it names.
    std::filesystem::permissions(queue_folder(), c.mode, std::filesystem::perm_options::replace);
    ASSERT_EQ(DosCreateQueue(&hq, QUE_FIFO | QUE_CONVERT_ADDRESS, kMain), c.created);
    if (c.created != NO_ERROR) {
      // The refused folder is taken away so that its open mode is not left for whatever uses the
      // path next.
      std::filesystem::remove_all(queue_folder());
      continue;
    }
    pid_t child = fork_child([] {
      HQUEUE writer = 0;
      PID owner = 0;
      if (DosOpenQueue(&owner, &writer, kMain) != NO_ERROR) return 1;
      return DosWriteQueue(writer, 7, 0, nullptr, 0) == NO_ERROR ? 0 : 2;
    });
    // The child has finished its write by now, so the read below need not wait.
    EXPECT_EQ(wait_child(child), 0);
    EXPECT_EQ(read_queue(hq, DCWW_NOWAIT).request.ulData, 7u);
    ASSERT_EQ(DosCloseQueue(hq), NO_ERROR);
  }
}

bool readable_within(int fd, int ms) {
  // With 0 ms this is a look without waiting. The test of POLLIN keeps an error or hang-up alone
  // from counting as readable, and a failed poll() gives false.
  pollfd ready{fd, POLLIN, 0};
  return ::poll(&ready, 1, ms) == 1 && (ready.revents & POLLIN);
}

// The creator's wait descriptor wakes a poll() for an element from another
// process and for one of its own, and is quiet again once the queue is
// read empty; only the creator's handle has one.
TEST_F(QueueTest, TheWaitDescriptorWakesForEveryElement) {
  HQUEUE hq = 0, writer = 0;
  PID owner = 0;
  ASSERT_EQ(DosCreateQueue(&hq, QUE_FIFO | QUE_CONVERT_ADDRESS, kMain), NO_ERROR);
  int fd = os2_queue_wait_fd(hq);
  ASSERT_GE(fd, 0);
  EXPECT_FALSE(readable_within(fd, 0));
  enum class From { other_process, this_process };
  for (From from : {From::other_process, From::this_process}) {
    SCOPED_TRACE(from == From::other_process ? "from another process" : "from the creator");
    if (from == From::other_process) {
      EXPECT_EQ(wait_child(fork_child([] {
                  HQUEUE mine = 0;
                  PID creator = 0;
                  if (DosOpenQueue(&creator, &mine, kMain) != NO_ERROR) return 1;
                  return DosWriteQueue(mine, 8, 0, nullptr, 0) == NO_ERROR ? 0 : 2;
                })),
                0);
    } else {
      // The creator writes to itself here, and that element must raise the descriptor just as one
      // from outside does.
      ASSERT_EQ(DosWriteQueue(hq, 8, 0, nullptr, 0), NO_ERROR);
    }
    // The time is an upper limit, not a delay: poll() returns as soon as the descriptor is ready.
    EXPECT_TRUE(readable_within(fd, 5000));
    EXPECT_EQ(read_queue(hq, DCWW_NOWAIT).request.ulData, 8u);
    EXPECT_FALSE(readable_within(fd, 0)) << "a reader waiting in poll() would spin";
  }
  ASSERT_EQ(DosOpenQueue(&owner, &writer, kMain), NO_ERROR);
  EXPECT_EQ(os2_queue_wait_fd(writer), -1);
  EXPECT_EQ(os2_queue_wait_fd(0), -1);
  DosCloseQueue(writer);
  DosCloseQueue(hq);
  // The variable still holds the closed handle's value, which must no longer lead to a descriptor.
  EXPECT_EQ(os2_queue_wait_fd(hq), -1);
}

TEST_F(QueueTest, WritersFailOnceTheCreatorCloses) {
  HQUEUE hq = 0, writer = 0;
  PID owner = 0;
  ASSERT_EQ(DosCreateQueue(&hq, QUE_FIFO | QUE_CONVERT_ADDRESS, kMain), NO_ERROR);
  ASSERT_EQ(DosOpenQueue(&owner, &writer, kMain), NO_ERROR);
  // This element is accepted but never read. It goes with the queue and must not appear in the
  // next one of that name.
  ASSERT_EQ(DosWriteQueue(writer, 1, 0, nullptr, 0), NO_ERROR);
  ASSERT_EQ(DosCloseQueue(hq), NO_ERROR);
  EXPECT_EQ(DosWriteQueue(writer, 2, 0, nullptr, 0), ERROR_QUE_INVALID_HANDLE);
  // A new queue of the same name is another queue: the old handle stays dead.
  ASSERT_EQ(DosCreateQueue(&hq, QUE_FIFO | QUE_CONVERT_ADDRESS, kMain), NO_ERROR);
  EXPECT_EQ(DosWriteQueue(writer, 3, 0, nullptr, 0), ERROR_QUE_INVALID_HANDLE);
  // Empty means that neither the old element 1 nor the refused 2 and 3 reached the new queue.
  EXPECT_EQ(read_queue(hq, DCWW_NOWAIT).rc, ERROR_QUE_EMPTY);
  // A handle whose queue has gone still belongs to the writer, who closes it normally.
  EXPECT_EQ(DosCloseQueue(writer), NO_ERROR);
  EXPECT_EQ(DosCloseQueue(hq), NO_ERROR);
}

TEST_F(QueueTest, AFullQueueRefusesMoreAndKeepsWhatItHas) {
  HQUEUE hq = 0, writer = 0;
  PID pid = 0;
  ASSERT_EQ(DosCreateQueue(&hq, QUE_FIFO | QUE_CONVERT_ADDRESS, kMain), NO_ERROR);
  ASSERT_EQ(DosOpenQueue(&pid, &writer, kMain), NO_ERROR);
  // The count is also the request code, so the accepted elements carry 0 to written - 1. The limit
  // of a million ends the loop if the queue never fills; rc is then NO_ERROR and the next check
  // fails.
  ULONG written = 0;
  APIRET rc;
  while ((rc = DosWriteQueue(writer, written, 0, nullptr, 0)) == NO_ERROR && written < 1000000) ++written;
  EXPECT_EQ(rc, ERROR_QUE_NO_MEMORY);
  EXPECT_GT(written, 250u) << "a burst of a few hundred elements must fit";
  for (ULONG i = 0; i < written; ++i) {
    Read r = read_queue(hq, DCWW_NOWAIT);
    ASSERT_EQ(r.rc, NO_ERROR) << i;
    ASSERT_EQ(r.request.ulData, i);
  }
  // Nothing remains after reading as many elements as were accepted, so the refused one was not
  // stored.
  EXPECT_EQ(read_queue(hq, DCWW_NOWAIT).rc, ERROR_QUE_EMPTY);
  EXPECT_EQ(DosWriteQueue(writer, 0, 0, nullptr, 0), NO_ERROR) << "room again once read";
  DosCloseQueue(writer);
  DosCloseQueue(hq);
}

TEST_F(QueueTest, ForeignUserIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a child as another user";
  HQUEUE hq = 0;
  ASSERT_EQ(DosCreateQueue(&hq, QUE_FIFO | QUE_CONVERT_ADDRESS, kMain), NO_ERROR);
  // The socket is found before the fork, while the folder can still be listed, so that the child
  // can try its path directly later.
  std::vector<std::string> files = files_in(queue_folder());
  std::string socket_path;
  for (const std::string& f : files)
    if (f.ends_with(".sock")) socket_path = (queue_folder() / f).string();
  ASSERT_FALSE(socket_path.empty());

  pid_t child = fork_child([&] {
    HQUEUE writer = 0;
    PID owner = 0;
    // Opened while still our user: this element counts.
    if (DosOpenQueue(&owner, &writer, kMain) != NO_ERROR) return 1;
    if (DosWriteQueue(writer, 1, 0, nullptr, 0) != NO_ERROR) return 2;
    // The group is changed first: once the user id is given up, the process no longer has the
    // right to change its group.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) return 3;
    // The handle still works for sending, but the reader must drop what
    // another user sends through it.
    DosWriteQueue(writer, 2, 0, nullptr, 0);
    HQUEUE other = 0;
    if (DosOpenQueue(&owner, &other, kMain) == NO_ERROR) return 4;
    // A plain socket goes round the queue calls, so this attempt tests the file permissions
    // themselves.
    int fd = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The structure starts zeroed and at most size - 1 bytes are copied, so the path stays
    // terminated.
    std::strncpy(address.sun_path, socket_path.c_str(), sizeof address.sun_path - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return 5;
    return errno == EACCES ? 0 : 6;
  });
  EXPECT_EQ(wait_child(child), 0);
  // The child has ended, so both of its writes were made. Reading 1 and then finding the queue
  // empty shows that 2 was dropped by its sender's user, not just late.
  Read first = read_queue(hq, DCWW_NOWAIT);
  EXPECT_EQ(first.rc, NO_ERROR);
  EXPECT_EQ(first.request.ulData, 1u);
  EXPECT_EQ(read_queue(hq, DCWW_NOWAIT).rc, ERROR_QUE_EMPTY);
  EXPECT_EQ(DosCloseQueue(hq), NO_ERROR);
}

// Shared by the test and the reading thread. The queue is set before the thread starts and needs
// no atomic; the other two change while both run. An rc of 0xffff means that the read has not
// returned.
struct BlockedReader {
  HQUEUE queue = 0;
  std::atomic<pid_t> linux_tid{0};
  std::atomic<APIRET> rc{0xffff};
};

// The thread function receives a single ULONG, so the pointer travels through this variable. It is
// set before the thread is created and cleared after the thread has been waited for.
BlockedReader* g_reader = nullptr;

void blocked_read(ULONG) {
  // Stored before the read blocks, since the test needs the id to ask the kernel for the thread's
  // state.
  g_reader->linux_tid = static_cast<pid_t>(::gettid());
  g_reader->rc = read_queue(g_reader->queue).rc;
}

TEST_F(QueueTest, CloseWakesABlockedReader) {
  BlockedReader reader;
  g_reader = &reader;
  ASSERT_EQ(DosCreateQueue(&reader.queue, QUE_FIFO | QUE_CONVERT_ADDRESS, kMain), NO_ERROR);
  TID tid = 0;
  ASSERT_EQ(DosCreateThread(&tid, blocked_read, 0, 0, 8192), NO_ERROR);
  while (reader.linux_tid == 0 || kernel_thread_state(reader.linux_tid) != 'S') DosSleep(0);
  // The loop above ends once the thread has published its id and the kernel reports it sleeping.
  // The untouched start value confirms that the read is still under way.
  EXPECT_EQ(reader.rc, 0xffffu) << "the reader returned before any close";
  ASSERT_EQ(DosCloseQueue(reader.queue), NO_ERROR);
  // The thread may have ended before the wait starts; its id is gone then.
  APIRET waited = DosWaitThread(&tid, DCWW_WAIT);
  EXPECT_TRUE(waited == NO_ERROR || waited == ERROR_INVALID_THREADID) << waited;
  EXPECT_EQ(reader.rc, ERROR_QUE_INVALID_HANDLE);
  g_reader = nullptr;
}

TEST_F(QueueTest, BadHandlesAndArguments) {
  HQUEUE hq = 0, writer = 0, spare = 0;
  PID pid = 0;
  ASSERT_EQ(DosCreateQueue(&hq, QUE_FIFO | QUE_CONVERT_ADDRESS, kMain), NO_ERROR);
  ASSERT_EQ(DosOpenQueue(&pid, &writer, kMain), NO_ERROR);
  // These variables only give the calls somewhere to write; their contents are not examined.
  REQUESTDATA request;
  ULONG length;
  PVOID data;
  BYTE priority;
  struct Case {
    const char* what;
    APIRET rc;
    APIRET expected;
  };
  // The calls run in the order written while the table is built, and the loop below just compares
  // results. A row must therefore not depend on a check made between rows.
  const Case cases[] = {
      {"write to no queue", DosWriteQueue(0x12345, 0, 0, nullptr, 0), ERROR_QUE_INVALID_HANDLE},
      {"read from no queue", DosReadQueue(0, &request, &length, &data, 0, DCWW_NOWAIT, &priority, 0),
       ERROR_QUE_INVALID_HANDLE},
      {"read by an opener", DosReadQueue(writer, &request, &length, &data, 0, DCWW_NOWAIT, &priority, 0),
       ERROR_QUE_PROC_NOT_OWNED},
      {"element code not from a peek", DosReadQueue(hq, &request, &length, &data, 3, DCWW_NOWAIT, &priority, 0),
       ERROR_QUE_ELEMENT_NOT_EXIST},
      {"no request record", DosReadQueue(hq, nullptr, &length, &data, 0, DCWW_NOWAIT, &priority, 0),
       ERROR_INVALID_PARAMETER},
      {"priority above 15", DosWriteQueue(writer, 0, 0, nullptr, 16), ERROR_QUE_INVALID_PRIORITY},
      {"queue type 3", DosCreateQueue(&spare, 3, "\\QUEUES\\OTHER"), ERROR_QUE_INVALID_PRIORITY},
      {"unknown type bits", DosCreateQueue(&spare, 0x10, "\\QUEUES\\OTHER"), ERROR_QUE_INVALID_PRIORITY},
      {"close no queue", DosCloseQueue(0), ERROR_QUE_INVALID_HANDLE},
  };
  for (const Case& c : cases) EXPECT_EQ(c.rc, c.expected) << c.what;
  EXPECT_EQ(DosCloseQueue(writer), NO_ERROR);
  // The first close made the handle invalid, so a second one must be refused rather than accepted
  // quietly.
  EXPECT_EQ(DosCloseQueue(writer), ERROR_QUE_INVALID_HANDLE);
  EXPECT_EQ(DosCloseQueue(hq), NO_ERROR);
  EXPECT_EQ(DosReadQueue(hq, &request, &length, &data, 0, DCWW_NOWAIT, &priority, 0), ERROR_QUE_INVALID_HANDLE);
}

}  // namespace
