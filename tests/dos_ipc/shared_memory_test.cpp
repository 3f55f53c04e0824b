// Giveable shared memory between real processes: a block given away lies
// at the same address in the receiver, and goes when its last holder
// frees it or dies.
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>
#include <filesystem>
#include <string>

#include "dos/ipc/process_identity.h"
#include "dos/ipc/shared_arena.h"
#include "dos/ipc/shared_memory.h"
#include "ipc_fixture.h"
#include "os2.h"

namespace {

// In the exchanges the receiver creates this queue and the giver creates kReplies. Where a test
// needs two receiving queues, both names are created on the receiving side.
constexpr const char* kRequests = "\\QUEUES\\TEST\\MAIN.QUE";
constexpr const char* kReplies = "\\QUEUES\\TEST\\REPLY.QUE";
// Blocks with these flags can be given and also taken by a process that knows the address. Tests
// in which access must come from a gift alone leave out OBJ_GETTABLE.
constexpr ULONG kAgentFlags = PAG_COMMIT | PAG_WRITE | OBJ_GIVEABLE | OBJ_GETTABLE;

using SharedMemoryTest = IpcTest;

// The receiving side of one exchange: read the block's address from the
// request queue, turn "ping" into "pong" in place, release the block and
// reply with the same address.
int serve_one_request(Signal& ready) {
  HQUEUE requests = 0, replies = 0;
  if (DosCreateQueue(&requests, QUE_FIFO | QUE_CONVERT_ADDRESS, kRequests) != NO_ERROR) return 1;
  // The queue exists from here on, so the parent's open of it cannot fail for being early.
  ready.post();
  REQUESTDATA request;
  ULONG length;
  PVOID data;
  BYTE priority;
  if (DosReadQueue(requests, &request, &length, &data, 0, DCWW_WAIT, &priority, 0) != NO_ERROR) return 2;
  // The address is used directly, without DosGetSharedMem: reading the element is enough to make a
  // given block usable.
  auto* text = static_cast<char*>(data);
  if (std::strcmp(text, "ping") != 0) return 3;
  std::strcpy(text, "pong");
  // Freed before the reply is sent, so when the parent has the reply it can count on being the
  // sole holder.
  if (DosFreeMem(data) != NO_ERROR) return 4;
  PID owner;
  if (DosOpenQueue(&owner, &replies, kReplies) != NO_ERROR) return 5;
  // After the free the address is just a number. It goes back so that the parent can compare it
  // with its own.
  if (DosWriteQueue(replies, 0, 0, data, 0) != NO_ERROR) return 6;
  DosCloseQueue(replies);
  DosCloseQueue(requests);
  return 0;
}

TEST_F(SharedMemoryTest, GivenBlockIsSharedAtTheSameAddress) {
  Signal ready;
  // The child is forked before the block is allocated. It cannot have the mapping by inheritance,
  // so whatever it reaches came through the gift.
  pid_t child = fork_child([&] { return serve_one_request(ready); });
  ASSERT_TRUE(ready.wait());

  PVOID block = nullptr;
  ASSERT_EQ(DosAllocSharedMem(&block, nullptr, 4, kAgentFlags), NO_ERROR);
  // A 4-byte request commits a whole page, zero-filled.
  const auto* bytes = static_cast<const unsigned char*>(block);
  for (size_t i = 0; i < 4096; ++i) ASSERT_EQ(bytes[i], 0) << "at " << i;
  std::strcpy(static_cast<char*>(block), "ping");

  HQUEUE replies = 0, requests = 0;
  PID server = 0;
  // The reply queue must exist before the request is written, because the child opens it as soon
  // as it has handled the request.
  ASSERT_EQ(DosCreateQueue(&replies, QUE_FIFO | QUE_CONVERT_ADDRESS, kReplies), NO_ERROR);
  ASSERT_EQ(DosOpenQueue(&server, &requests, kRequests), NO_ERROR);
  // The gift comes before the write: when the address arrives, the receiver must already have its
  // right to the block.
  ASSERT_EQ(DosGiveSharedMem(block, server, PAG_WRITE), NO_ERROR);
  ASSERT_EQ(DosWriteQueue(requests, 3, 42, block, 0), NO_ERROR);

  REQUESTDATA request;
  ULONG length;
  PVOID data = nullptr;
  BYTE priority;
  ASSERT_EQ(DosReadQueue(replies, &request, &length, &data, 0, DCWW_WAIT, &priority, 0), NO_ERROR);
  EXPECT_EQ(data, block);
  // The child changed the text through its own mapping, and the change is read here through the
  // giver's pointer, so both see the same pages and not copies.
  EXPECT_STREQ(static_cast<char*>(block), "pong");
  EXPECT_EQ(wait_child(child), 0);

  EXPECT_EQ(os2::ipc::live_shared_blocks().size(), 1u) << "the receiver freed; we still hold it";
  DosCloseQueue(requests);
  DosCloseQueue(replies);
  EXPECT_EQ(DosFreeMem(block), NO_ERROR);
  EXPECT_TRUE(os2::ipc::live_shared_blocks().empty());
}

TEST_F(SharedMemoryTest, BlockGoesWithItsLastHolder) {
  Signal done;
  // The child does nothing with the block, and the signal is never posted, so it just stays alive
  // until it is killed.
  pid_t child = fork_child([&] {
    done.wait(60);
    return 0;
  });
  PVOID block = nullptr;
  ASSERT_EQ(DosAllocSharedMem(&block, nullptr, 10000, kAgentFlags), NO_ERROR);
  ASSERT_EQ(DosGiveSharedMem(block, static_cast<PID>(child), PAG_WRITE), NO_ERROR);
  // The giver lets go at once. From here the block lives by the child's untaken grant alone.
  ASSERT_EQ(DosFreeMem(block), NO_ERROR);
  auto blocks = os2::ipc::live_shared_blocks();
  ASSERT_EQ(blocks.size(), 1u) << "the child holds the block without ever mapping it";
  // Sizes are rounded up to whole pages: 10000 bytes need three pages of 4096, which is 12288.
  EXPECT_EQ(blocks[0].size, 12288u);
  kill_child(child);
  EXPECT_TRUE(os2::ipc::live_shared_blocks().empty());
}

TEST_F(SharedMemoryTest, GettableBlocksCanBeTakenOthersCannot) {
  struct Case {
    ULONG flags;
    APIRET child_gets;
  };
  // The two rows differ in one flag. Being giveable does not let a process help itself, even when
  // it knows the address.
  const Case cases[] = {
      {PAG_COMMIT | PAG_WRITE | OBJ_GETTABLE, NO_ERROR},
      {PAG_COMMIT | PAG_WRITE | OBJ_GIVEABLE, ERROR_ACCESS_DENIED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    PVOID block = nullptr;
    ASSERT_EQ(DosAllocSharedMem(&block, nullptr, 64, c.flags), NO_ERROR);
    pid_t child = fork_child([&]() -> int {
      APIRET rc = DosGetSharedMem(block, PAG_READ | PAG_WRITE);
      // An exit status keeps just 8 bits, so the code is masked here and the expected value is
      // masked the same way in the parent.
      if (rc != NO_ERROR) return static_cast<int>(rc & 0xff);
      std::strcpy(static_cast<char*>(block), "written by the child");
      return DosFreeMem(block) == NO_ERROR ? 0 : 1;
    });
    EXPECT_EQ(wait_child(child), static_cast<int>(c.child_gets & 0xff));
    if (c.child_gets == NO_ERROR) {
      // The child has freed the block and ended, yet its text is still here because the parent
      // remained a holder.
      EXPECT_STREQ(static_cast<char*>(block), "written by the child");
    }
    EXPECT_EQ(DosFreeMem(block), NO_ERROR);
  }
}

TEST_F(SharedMemoryTest, ForkedChildDoesNotInheritAccess) {
  PVOID block = nullptr;
  ASSERT_EQ(DosAllocSharedMem(&block, nullptr, 64, kAgentFlags), NO_ERROR);
  pid_t child = fork_child([&] {
    // The parent's mapping came along with fork, but no access did.
    return DosFreeMem(block) == ERROR_INVALID_ADDRESS ? 0 : 1;
  });
  EXPECT_EQ(wait_child(child), 0);
  // The refused free must not have cost the parent its own hold.
  EXPECT_EQ(os2::ipc::live_shared_blocks().size(), 1u);
  EXPECT_EQ(DosFreeMem(block), NO_ERROR);
}

TEST_F(SharedMemoryTest, RegistryLockedByADeadProcessIsTakenOver) {
  PVOID block = nullptr;
  ASSERT_EQ(DosAllocSharedMem(&block, nullptr, 64, kAgentFlags), NO_ERROR);
  // A process killed in the middle of a change leaves the table locked.
  pid_t child = fork_child([] {
    // The _exit that follows runs no destructors, so the guard never releases the lock and the
    // process dies while holding it.
    auto lock = os2::ipc::RegistryLock::acquire();
    ::_exit(lock ? 0 : 1);
    return 1;
  });
  EXPECT_EQ(wait_child(child), 0);
  // Counting still works and still finds the block, so the takeover keeps the table's contents
  // instead of starting an empty one.
  EXPECT_EQ(os2::ipc::live_shared_blocks().size(), 1u);
  PVOID second = nullptr;
  ASSERT_EQ(DosAllocSharedMem(&second, nullptr, 64, kAgentFlags), NO_ERROR);
  EXPECT_NE(second, block) << "the recorded block's range must not be handed out again";
  EXPECT_EQ(DosFreeMem(second), NO_ERROR);
  EXPECT_EQ(DosFreeMem(block), NO_ERROR);
}

// Reads one element from each of two queues on two threads, which both
// receive the same given block; the first thread frees it while the second
// still reads it.
int receive_on_two_threads(Signal& ready) {
  HQUEUE first = 0, second = 0;
  // Both queues are created before the signal is posted, since the giver opens both as soon as it
  // has been woken.
  if (DosCreateQueue(&first, QUE_FIFO, kRequests) != NO_ERROR) return 1;
  if (DosCreateQueue(&second, QUE_FIFO, kReplies) != NO_ERROR) return 1;
  ready.post();
  // The two signals fix the order: both threads have the block, then the first frees it, then the
  // second reads it. Without them the second thread might read before the free and prove nothing.
  Signal second_has_it, first_freed;
  // Stays -1 if the second thread gives up before it has compared the text, which the caller then
  // sees as a failure.
  std::atomic<int> second_result{-1};
  std::thread reader([&] {
    REQUESTDATA request;
    ULONG length;
    PVOID data = nullptr;
    BYTE priority;
    if (DosReadQueue(second, &request, &length, &data, 0, DCWW_WAIT, &priority, 0) != NO_ERROR) return;
    second_has_it.post();
    if (!first_freed.wait()) return;
    // This read comes after the process has already freed the block once. The pages must stay
    // until each receipt has been matched by its own free.
    second_result = std::strcmp(static_cast<char*>(data), "shared") == 0 ? 0 : 2;
    DosFreeMem(data);
  });
  REQUESTDATA request;
  ULONG length;
  PVOID data = nullptr;
  BYTE priority;
  bool read = DosReadQueue(first, &request, &length, &data, 0, DCWW_WAIT, &priority, 0) == NO_ERROR;
  // The order of the conditions matters: the free is made only after the second thread has
  // reported its receipt.
  bool freed = read && second_has_it.wait() && DosFreeMem(data) == NO_ERROR;
  // Posted even when the steps above failed, so the second thread does not go on waiting for it
  // and the join can finish.
  first_freed.post();
  reader.join();
  DosCloseQueue(first);
  DosCloseQueue(second);
  // 3 tells of a failure in the first thread; otherwise the second thread's result decides.
  return freed ? second_result.load() : 3;
}

TEST_F(SharedMemoryTest, OneThreadsFreeLeavesTheBlockToAnotherThatReceivedIt) {
  Signal ready;
  pid_t child = fork_child([&] { return receive_on_two_threads(ready); });
  ASSERT_TRUE(ready.wait());
  PVOID block = nullptr;
  ASSERT_EQ(DosAllocSharedMem(&block, nullptr, 4096, kAgentFlags), NO_ERROR);
  std::strcpy(static_cast<char*>(block), "shared");
  HQUEUE first = 0, second = 0;
  PID receiver = 0;
  ASSERT_EQ(DosOpenQueue(&receiver, &first, kRequests), NO_ERROR);
  ASSERT_EQ(DosOpenQueue(&receiver, &second, kReplies), NO_ERROR);
  ASSERT_EQ(DosGiveSharedMem(block, receiver, PAG_READ | PAG_WRITE), NO_ERROR);
  // Once is enough: the same address written to both queues.
  ASSERT_EQ(DosWriteQueue(first, 1, 0, block, 0), NO_ERROR);
  ASSERT_EQ(DosWriteQueue(second, 1, 0, block, 0), NO_ERROR);
  // The giver frees without waiting for the receiver. What was given must survive until the two
  // threads are done with it.
  ASSERT_EQ(DosFreeMem(block), NO_ERROR);
  // 139 is 128 + 11, the usual way to report death by SIGSEGV.
  EXPECT_EQ(wait_child(child), 0) << "139 is the second thread losing the page";
  DosCloseQueue(first);
  DosCloseQueue(second);
  EXPECT_TRUE(os2::ipc::live_shared_blocks().empty());
}

// Holders killed at the worst moments: a block goes with its last living
// holder, and a grant never taken goes with its giver.
TEST_F(SharedMemoryTest, KilledHoldersLeaveNothingBehind) {
  // left_after_kill is the number of live blocks once the child is dead. It is 1 just where the
  // parent has really taken the block; a grant alone does not outlive its giver.
  struct Case {
    const char* what;
    bool give_to_parent;
    bool parent_takes_it;
    size_t left_after_kill;
  };
  const Case cases[] = {
      {"killed between allocation and free", false, false, 0},
      {"killed between give and write: the grant was never taken", true, false, 0},
      {"killed after the receiver took the block", true, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Signal given, done;
    int pipe_fds[2];
    // The address travels through a plain pipe because receiving it from a queue would itself take
    // the grant, and the second case needs it untaken.
    ASSERT_EQ(::pipe(pipe_fds), 0);
    pid_t child = fork_child([&]() -> int {
      PVOID block = nullptr;
      if (DosAllocSharedMem(&block, nullptr, 8192, kAgentFlags) != NO_ERROR) return 1;
      std::strcpy(static_cast<char*>(block), "from the child");
      // In the child, getppid() is the test process, which receives the grant.
      if (c.give_to_parent && DosGiveSharedMem(block, static_cast<PID>(::getppid()), PAG_READ) != NO_ERROR) return 2;
      if (::write(pipe_fds[1], &block, sizeof block) != sizeof block) return 3;
      done.wait(60);
      return 0;
    });
    PVOID block = nullptr;
    // This read blocks until the child has allocated the block and, where asked, given it. The
    // kill below therefore hits a known stage.
    ASSERT_EQ(::read(pipe_fds[0], &block, sizeof block), static_cast<ssize_t>(sizeof block));
    ::close(pipe_fds[0]);
    ::close(pipe_fds[1]);
    if (c.parent_takes_it) {
      ASSERT_EQ(DosGetSharedMem(block, PAG_READ), NO_ERROR);
    }
    kill_child(child);
    EXPECT_EQ(os2::ipc::live_shared_blocks().size(), c.left_after_kill);
    if (c.parent_takes_it) {
      // The text outlives the process that wrote it, because the parent's hold keeps the pages.
      EXPECT_STREQ(static_cast<char*>(block), "from the child");
      EXPECT_EQ(DosFreeMem(block), NO_ERROR);
    }
    EXPECT_TRUE(os2::ipc::live_shared_blocks().empty());
  }
}

// Whether this process can read the byte at `address`: write() from pages
// it cannot read fails with EFAULT instead of faulting.
bool readable(const void* address) {
  int fds[2];
  if (::pipe(fds) != 0) return false;
  // A single byte fits into an empty pipe, so the write does not block. The answer holds for the
  // page containing that byte; a pipe that cannot be made counts as not readable.
  bool read = ::write(fds[1], address, 1) == 1;
  ::close(fds[0]);
  ::close(fds[1]);
  return read;
}

// Reads one element from a new queue `name` and returns its data address
// (null on failure); `ready` is posted once the queue exists.
PVOID read_one_address(const char* name, Signal& ready, HQUEUE& queue) {
  // The handle goes out through the reference, and the caller closes it. The block is not freed
  // here either, so the caller owes a DosFreeMem for an address it was given.
  if (DosCreateQueue(&queue, QUE_FIFO | QUE_CONVERT_ADDRESS, name) != NO_ERROR) return nullptr;
  ready.post();
  REQUESTDATA request;
  ULONG length;
  PVOID data = nullptr;
  BYTE priority;
  if (DosReadQueue(queue, &request, &length, &data, 0, DCWW_WAIT, &priority, 0) != NO_ERROR) return nullptr;
  return data;
}

// A block's address sent to a process it was not given to brings that
// process nothing: the pages stay out of its reach whatever it tries, and
// the process the block was given to still receives it whole.
TEST_F(SharedMemoryTest, AnAddressSentToAProcessNotGivenTheBlockReachesNothing) {
  Signal stranger_ready, grantee_ready;
  pid_t stranger = fork_child([&]() -> int {
    HQUEUE queue = 0;
    PVOID data = read_one_address(kRequests, stranger_ready, queue);
    if (!data) return 1;
    // Each check sets its own bit, starting at 2 because 1 already means that no address arrived.
    // A status of 34, for example, would be 2 + 32: readable both before and after the calls.
    int faults = 0;
    if (readable(data)) faults |= 2;
    if (DosGetSharedMem(data, PAG_READ) != ERROR_ACCESS_DENIED) faults |= 4;
    // Someone who holds no access gets the same answer as for an address where nothing is, and
    // cannot end the hold of others.
    if (DosFreeMem(data) != ERROR_INVALID_ADDRESS) faults |= 8;
    if (DosGiveSharedMem(data, static_cast<PID>(::getppid()), PAG_READ) != ERROR_INVALID_ADDRESS) faults |= 16;
    // Looked at again because one of the refused calls might still have mapped the pages.
    if (readable(data)) faults |= 32;
    DosCloseQueue(queue);
    return faults;
  });
  pid_t grantee = fork_child([&]() -> int {
    HQUEUE queue = 0;
    PVOID data = read_one_address(kReplies, grantee_ready, queue);
    // The text is compared after the stranger has made its attempts, so damage done by them would
    // be seen here.
    int result = data && std::strcmp(static_cast<char*>(data), "for the grantee") == 0 ? 0 : 1;
    if (data && DosFreeMem(data) != NO_ERROR) result = 2;
    DosCloseQueue(queue);
    return result;
  });
  ASSERT_TRUE(stranger_ready.wait());
  ASSERT_TRUE(grantee_ready.wait());
  PVOID block = nullptr;
  // OBJ_GETTABLE is left out on purpose: with it the stranger would be entitled to take the block
  // by its address.
  ASSERT_EQ(DosAllocSharedMem(&block, nullptr, 64, PAG_COMMIT | PAG_WRITE | OBJ_GIVEABLE), NO_ERROR);
  std::strcpy(static_cast<char*>(block), "for the grantee");
  HQUEUE to_stranger = 0, to_grantee = 0;
  PID stranger_pid = 0, grantee_pid = 0;
  ASSERT_EQ(DosOpenQueue(&stranger_pid, &to_stranger, kRequests), NO_ERROR);
  ASSERT_EQ(DosOpenQueue(&grantee_pid, &to_grantee, kReplies), NO_ERROR);
  ASSERT_EQ(DosGiveSharedMem(block, grantee_pid, PAG_READ), NO_ERROR);
  ASSERT_EQ(DosWriteQueue(to_stranger, 1, 0, block, 0), NO_ERROR);
  // The stranger is finished before the grantee gets its element, so the grantee's result covers
  // the block as the refused attempts left it.
  EXPECT_EQ(wait_child(stranger), 0) << "bits: 2 readable, 4 gettable, 8 freed, 16 given on, 32 readable after";
  ASSERT_EQ(DosWriteQueue(to_grantee, 1, 0, block, 0), NO_ERROR);
  EXPECT_EQ(wait_child(grantee), 0);
  DosCloseQueue(to_stranger);
  DosCloseQueue(to_grantee);
  EXPECT_EQ(DosFreeMem(block), NO_ERROR);
  EXPECT_TRUE(os2::ipc::live_shared_blocks().empty());
}

// A receiver given the same block call after call, and then another block
// in its place: each time it reads what the giver wrote last, and between
// its free and the next delivery the address is out of its reach.
TEST_F(SharedMemoryTest, AFreedBlockIsOutOfTheReceiversReachUntilGivenAgain) {
  struct Round {
    const char* text;
    bool fresh_block;  // the giver's block goes for good and another takes its place
  };
  const Round rounds[] = {{"first", false}, {"second, same block", false}, {"third, another block", true}};
  // The child counts to this number while the giver walks through the array. The two must agree,
  // or one side would wait for an element that never comes.
  constexpr int kRounds = 3;
  Signal ready;
  pid_t receiver = fork_child([&]() -> int {
    HQUEUE requests = 0, replies = 0;
    if (DosCreateQueue(&requests, QUE_FIFO | QUE_CONVERT_ADDRESS, kRequests) != NO_ERROR) return 1;
    ready.post();
    PID giver = 0;
    for (int i = 0; i < kRounds; ++i) {
      REQUESTDATA request;
      ULONG length;
      PVOID data = nullptr;
      BYTE priority;
      if (DosReadQueue(requests, &request, &length, &data, 0, DCWW_WAIT, &priority, 0) != NO_ERROR) return 2;
      ULONG result = std::strcmp(static_cast<char*>(data), rounds[i].text) == 0 ? 0 : 1;
      if (DosFreeMem(data) != NO_ERROR) result |= 2;
      // Checked right after the free and before the reply. The giver has not been able to give the
      // block again yet, so it must be unreachable now.
      if (readable(data)) result |= 4;
      if (DosFreeMem(data) != ERROR_INVALID_ADDRESS) result |= 8;
      // Opened once, in the first round. The giver creates the reply queue before it sends a
      // request, so with a request in hand the open cannot be too early.
      if (!replies && DosOpenQueue(&giver, &replies, kReplies) != NO_ERROR) return 3;
      // The result bits travel in the length field, which the giver reads back into its own
      // variable result.
      if (DosWriteQueue(replies, 0, result, data, 0) != NO_ERROR) return 4;
    }
    DosCloseQueue(replies);
    DosCloseQueue(requests);
    return 0;
  });
  ASSERT_TRUE(ready.wait());
  HQUEUE requests = 0, replies = 0;
  PID server = 0;
  ASSERT_EQ(DosCreateQueue(&replies, QUE_FIFO | QUE_CONVERT_ADDRESS, kReplies), NO_ERROR);
  ASSERT_EQ(DosOpenQueue(&server, &requests, kRequests), NO_ERROR);
  PVOID block = nullptr;
  ASSERT_EQ(DosAllocSharedMem(&block, nullptr, 64, PAG_COMMIT | PAG_WRITE | OBJ_GIVEABLE), NO_ERROR);
  for (const Round& round : rounds) {
    SCOPED_TRACE(round.text);
    if (round.fresh_block) {
      ASSERT_EQ(DosFreeMem(block), NO_ERROR);
      // Freed blocks may be kept for reuse. Dropping them makes the next allocation a new block
      // instead of the old one handed out again.
      os2::ipc::drop_block_cache();
      ASSERT_TRUE(os2::ipc::live_shared_blocks().empty());
      ASSERT_EQ(DosAllocSharedMem(&block, nullptr, 64, PAG_COMMIT | PAG_WRITE | OBJ_GIVEABLE), NO_ERROR);
    }
    std::strcpy(static_cast<char*>(block), round.text);
    // Given anew in each round, because the receiver's free ended its earlier access.
    ASSERT_EQ(DosGiveSharedMem(block, server, PAG_READ), NO_ERROR);
    ASSERT_EQ(DosWriteQueue(requests, 1, 0, block, 0), NO_ERROR);
    REQUESTDATA request;
    // Starts at a value other than 0, so a length that was never stored cannot look like success.
    ULONG result = 99;
    PVOID data = nullptr;
    BYTE priority;
    ASSERT_EQ(DosReadQueue(replies, &request, &result, &data, 0, DCWW_WAIT, &priority, 0), NO_ERROR);
    EXPECT_EQ(result, 0u) << "bits: 1 wrong text, 2 not freed, 4 readable after its free, 8 freed twice";
    EXPECT_EQ(data, block);
    EXPECT_EQ(os2::ipc::live_shared_blocks().size(), 1u) << "only the giver holds it";
  }
  EXPECT_EQ(wait_child(receiver), 0);
  DosCloseQueue(requests);
  DosCloseQueue(replies);
  EXPECT_EQ(DosFreeMem(block), NO_ERROR);
  EXPECT_TRUE(os2::ipc::live_shared_blocks().empty());
}

// The giver frees its block before the receiver does (the agent lets go
// only after it has answered): the block stays the receiver's, out of the
// giver's reach, and once the receiver is done the giver's next allocation
// of that kind is the same block again, as new.
TEST_F(SharedMemoryTest, ABlockFreedByItsGiverFirstStaysTheReceiversUntilItLetsGo) {
  // The signals run in this order: the queue exists, the receiver has the block, the giver has
  // freed it, the receiver has let go. Each side waits for the other's step before its own.
  Signal ready, got, freed, done;
  pid_t receiver = fork_child([&]() -> int {
    HQUEUE queue = 0;
    char* data = static_cast<char*>(read_one_address(kRequests, ready, queue));
    if (!data) return 1;
    got.post();
    if (!freed.wait()) return 2;
    int result = std::strcmp(data, "from the giver") == 0 ? 0 : 4;
    // Shows that the receiver can still write after the giver's free, and leaves text behind for
    // the later check that a new allocation is cleared.
    std::strcpy(data, "receiver was here");
    if (DosFreeMem(data) != NO_ERROR) result |= 8;
    DosCloseQueue(queue);
    done.post();
    return result;
  });
  ASSERT_TRUE(ready.wait());
  HQUEUE requests = 0;
  PID server = 0;
  ASSERT_EQ(DosOpenQueue(&server, &requests, kRequests), NO_ERROR);
  PVOID block = nullptr;
  ASSERT_EQ(DosAllocSharedMem(&block, nullptr, 64, kAgentFlags), NO_ERROR);
  std::strcpy(static_cast<char*>(block), "from the giver");
  ASSERT_EQ(DosGiveSharedMem(block, server, PAG_WRITE), NO_ERROR);
  ASSERT_EQ(DosWriteQueue(requests, 1, 0, block, 0), NO_ERROR);
  // The giver must not free before the block has arrived, or the test would cover an untaken grant
  // instead of a block in use.
  ASSERT_TRUE(got.wait());

  ASSERT_EQ(DosFreeMem(block), NO_ERROR);
  EXPECT_FALSE(readable(block)) << "the giver freed it";
  // The giver's hold is gone although the block itself lives on, so its second free is refused and
  // leaves the receiver's hold alone.
  EXPECT_EQ(DosFreeMem(block), ERROR_INVALID_ADDRESS);
  EXPECT_EQ(os2::ipc::live_shared_blocks().size(), 1u) << "the receiver still holds it";
  freed.post();
  ASSERT_TRUE(done.wait());
  EXPECT_EQ(wait_child(receiver), 0);
  EXPECT_TRUE(os2::ipc::live_shared_blocks().empty());

  PVOID again = nullptr;
  ASSERT_EQ(DosAllocSharedMem(&again, nullptr, 64, kAgentFlags), NO_ERROR);
  EXPECT_EQ(again, block) << "the same block, kept for this";
  // Asserted before the byte is read, so that a page still out of reach fails the test instead of
  // faulting.
  ASSERT_TRUE(readable(again));
  // Without clearing, this byte would be the 'r' of the receiver's text.
  EXPECT_EQ(static_cast<char*>(again)[0], 0) << "a new allocation reads as zeros";
  EXPECT_EQ(DosFreeMem(again), NO_ERROR);
  DosCloseQueue(requests);
}

// The table is writable by any process of the user: records that would map
// outside the arena are never followed.
TEST_F(SharedMemoryTest, UnsoundRecordsAreNeverMapped) {
  // The function's address is rounded down with this size: with pages of 4096 bytes the low 12
  // bits are cleared.
  uint64_t page = os2::ipc::page_size();
  // This very function's page in the child, and a record running past the arena's end.
  uint64_t code_page = reinterpret_cast<uintptr_t>(&receive_on_two_threads) & ~(page - 1);
  Signal ready;
  pid_t child = fork_child([&]() -> int {
    unsigned char code[64];
    // A copy of the first 64 bytes, to be compared at the end. The address worked out in the
    // parent is valid here because fork keeps the memory layout.
    std::memcpy(code, reinterpret_cast<const void*>(code_page), sizeof code);
    HQUEUE requests = 0;
    if (DosCreateQueue(&requests, QUE_FIFO, kRequests) != NO_ERROR) return 1;
    ready.post();
    int failures = 0;
    for (int i = 0; i < 2; ++i) {
      REQUESTDATA request;
      ULONG length;
      PVOID data = nullptr;
      BYTE priority;
      if (DosReadQueue(requests, &request, &length, &data, 0, DCWW_WAIT, &priority, 0) != NO_ERROR) return 2;
      // The element's address must not have become usable, nor anything else moved.
      if (request.ulData == 1 && DosGetSharedMem(data, PAG_READ) == NO_ERROR) ++failures;
      // The second element carries a proper block, which must still arrive and be readable while
      // the unsound records are in the table.
      if (request.ulData == 2 && std::strcmp(static_cast<char*>(data), "sound") != 0) ++failures;
      if (request.ulData == 2) DosFreeMem(data);
    }
    DosCloseQueue(requests);
    // Had the first record been followed, shared pages would have replaced the code on this page
    // and the bytes would differ.
    if (std::memcmp(code, reinterpret_cast<const void*>(code_page), sizeof code) != 0) ++failures;
    return failures;
  });
  ASSERT_TRUE(ready.wait());
  HQUEUE requests = 0;
  PID receiver = 0;
  ASSERT_EQ(DosOpenQueue(&receiver, &requests, kRequests), NO_ERROR);
  // An access record names its process by pid together with start time, so the entries below need
  // both to match the receiver.
  uint64_t start = os2::ipc::process_start_time(receiver);
  struct Bogus {
    uint64_t offset;
    uint64_t size;
  };
  // The first offset is unsigned and leads back to code_page when the base is added, even if it
  // wraps. The second record starts one page before the arena's end and is 16 pages long, so 15
  // pages lie beyond it.
  const Bogus bogus[] = {{code_page - os2::ipc::kArenaBase, page},
                         {os2::ipc::kArenaSize - page, 16 * page}};
  std::vector<uint32_t> ids;
  {
    // The lock covers the whole change to the table and is released at the closing brace, before
    // the allocation and the gift further down.
    auto lock = os2::ipc::RegistryLock::acquire();
    ASSERT_TRUE(lock);
    os2::ipc::Registry& registry = lock.value().registry();
    for (const Bogus& b : bogus) {
      // The records are first added as proper ones and then overwritten in place, since this call
      // takes a size and flags but no offset.
      const os2::ipc::BlockRecord* added = registry.add_block(page, kAgentFlags);
      ASSERT_NE(added, nullptr);
      ids.push_back(added->id);
      os2::ipc::BlockRecord* record = registry.block(added->id);
      record->offset = b.offset;
      record->size = b.size;
      // The receiver gets a complete grant from this living process. Access rights are thus in
      // order, and the false range is the one thing left to refuse.
      ASSERT_TRUE(registry.add_access({record->id, receiver, start, PAG_READ | PAG_WRITE,
                                       os2::ipc::AccessState::given, os2::ipc::process_start_time(::getpid()),
                                       static_cast<uint32_t>(::getpid()), 0}));
    }
  }
  PVOID block = nullptr;
  ASSERT_EQ(DosAllocSharedMem(&block, nullptr, 64, kAgentFlags), NO_ERROR);
  std::strcpy(static_cast<char*>(block), "sound");
  ASSERT_EQ(DosGiveSharedMem(block, receiver, PAG_READ), NO_ERROR);
  // The address at which the second record claims to begin, the last page of the arena.
  auto past_the_end = reinterpret_cast<PVOID>(os2::ipc::kArenaBase + bogus[1].offset);
  ASSERT_EQ(DosWriteQueue(requests, 1, 0, past_the_end, 0), NO_ERROR);
  ASSERT_EQ(DosWriteQueue(requests, 2, 0, block, 0), NO_ERROR);
  EXPECT_EQ(wait_child(child), 0);
  DosCloseQueue(requests);
  EXPECT_EQ(DosFreeMem(block), NO_ERROR);
  auto lock = os2::ipc::RegistryLock::acquire();
  ASSERT_TRUE(lock);
  // These records were written into the table directly, so they are taken out directly as well, by
  // id because their offsets are false.
  for (uint32_t id : ids) lock.value().registry().remove_block(id);
}

TEST_F(SharedMemoryTest, BadArguments) {
  ASSERT_TRUE(os2::ipc::arena_reserved());
  // priv stays null because each allocation that names it must fail. Its own address on the stack
  // serves as memory that is not shared.
  PVOID block = nullptr, other = nullptr, priv = nullptr;
  ASSERT_EQ(DosAllocSharedMem(&block, nullptr, 100, kAgentFlags), NO_ERROR);
  ASSERT_EQ(DosAllocSharedMem(&other, nullptr, 100, PAG_COMMIT | PAG_WRITE), NO_ERROR);
  EXPECT_NE(block, other);
  pid_t gone = fork_child([] { return 0; });
  // Waiting reaps the child, so its pid no longer names any process when the table below uses it.
  wait_child(gone);
  struct Case {
    const char* what;
    APIRET rc;
    APIRET expected;
  };
  // The calls are made while the table is built, before the two blocks are freed below. The
  // refused ones must leave the blocks as they were, or those frees would fail.
  const Case cases[] = {
      {"no size", DosAllocSharedMem(&priv, nullptr, 0, kAgentFlags), ERROR_INVALID_PARAMETER},
      {"no access", DosAllocSharedMem(&priv, nullptr, 16, PAG_COMMIT | OBJ_GIVEABLE), ERROR_INVALID_PARAMETER},
      {"unknown flag", DosAllocSharedMem(&priv, nullptr, 16, kAgentFlags | 0x8000), ERROR_INVALID_PARAMETER},
      {"named", DosAllocSharedMem(&priv, "\\SHAREMEM\\X", 16, kAgentFlags), ERROR_INVALID_NAME},
      {"no result", DosAllocSharedMem(nullptr, nullptr, 16, kAgentFlags), ERROR_INVALID_PARAMETER},
      {"give to a dead process", DosGiveSharedMem(block, static_cast<PID>(gone), PAG_WRITE), ERROR_INVALID_PROCID},
      {"give a block that is not giveable", DosGiveSharedMem(other, static_cast<PID>(::getppid()), PAG_WRITE),
       ERROR_ACCESS_DENIED},
      {"give without access rights", DosGiveSharedMem(block, static_cast<PID>(::getppid()), 0),
       ERROR_INVALID_PARAMETER},
      {"give memory that is not shared", DosGiveSharedMem(&priv, static_cast<PID>(::getppid()), PAG_WRITE),
       ERROR_INVALID_ADDRESS},
      {"free inside a block", DosFreeMem(static_cast<char*>(block) + 16), ERROR_INVALID_ADDRESS},
      {"free what was never allocated", DosFreeMem(&priv), ERROR_INVALID_ADDRESS},
      {"get where nothing is", DosGetSharedMem(reinterpret_cast<PVOID>(os2::ipc::kArenaBase + 0x30000000),
                                               PAG_READ), ERROR_INVALID_ADDRESS},
  };
  for (const Case& c : cases) EXPECT_EQ(c.rc, c.expected) << c.what;
  // Works although a free at 16 bytes into the block was tried before: just the start address
  // counts as the block.
  EXPECT_EQ(DosFreeMem(block), NO_ERROR);
  EXPECT_EQ(DosFreeMem(block), ERROR_INVALID_ADDRESS);
  EXPECT_EQ(DosFreeMem(other), NO_ERROR);
}

TEST_F(SharedMemoryTest, PrivateMemoryIsFreedToo) {
  PVOID block = nullptr;
  ASSERT_EQ(DosAllocMem(&block, 5000, PAG_COMMIT | PAG_READ | PAG_WRITE), NO_ERROR);
  EXPECT_FALSE(os2::ipc::in_arena(reinterpret_cast<uintptr_t>(block)));
  // 5000 bytes are rounded up to two pages, so all 8192 bytes must be writable.
  std::memset(block, 0x5a, 8192);
  // The same call frees shared and private memory, so it has to recognize an address outside the
  // arena as private.
  EXPECT_EQ(DosFreeMem(block), NO_ERROR);
  EXPECT_EQ(DosFreeMem(block), ERROR_INVALID_ADDRESS);
  EXPECT_EQ(DosAllocMem(&block, 0, PAG_COMMIT | PAG_WRITE), ERROR_INVALID_PARAMETER);
}

}  // namespace
