// A reply queue of a fixed name created and closed for every call, and its
// writer opening and closing it for every reply, in real processes: each
// new queue of the name is reached, whoever owns the name at the time,
// while a closed one is reached by nobody; and what a killed process left
// in the runtime directory is swept by the next process that creates a
// queue.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "dos/ipc/kept_queues.h"
#include "ipc_fixture.h"
#include "os2.h"

namespace {

constexpr const char* kReply = "\\QUEUES\\TEST\\REPLY.QUE";

using QueueReuseTest = IpcTest;

// One request element, or ERROR_QUE_EMPTY when none is there now.
APIRET read_one(HQUEUE hq, ULONG& request) {
  REQUESTDATA data{};
  ULONG length = 0;
  PVOID address = nullptr;
  BYTE priority = 0;
  APIRET rc = DosReadQueue(hq, &data, &length, &address, 0, DCWW_NOWAIT, &priority, 0);
  request = data.ulData;
  return rc;
}

// Who owns the reply queue's name in each round, and so what the writer's
// DosOpenQueue must find.
enum class Owner { test, none, other, killed };

TEST_F(QueueReuseTest, EachQueueOfTheNameIsReachedByWhoeverOwnsItThen) {
  const std::vector<Owner> rounds = {Owner::test,  Owner::test,   Owner::test, Owner::none, Owner::other,
                                     Owner::test,  Owner::killed, Owner::test, Owner::none, Owner::test};
  Signal go, done;
  // The writer, as an agent replies: open by name, write, close, each round.
  pid_t writer = fork_child([&] {
    for (size_t round = 0; round < rounds.size(); ++round) {
      if (!go.wait()) return 100;
      HQUEUE hq = 0;
      PID owner = 0;
      APIRET rc = DosOpenQueue(&owner, &hq, kReply);
      bool expected = rounds[round] == Owner::none ? rc == ERROR_QUE_NAME_NOT_EXIST : rc == NO_ERROR;
      if (!expected) return 1 + int(round);
      if (rc == NO_ERROR && (DosWriteQueue(hq, ULONG(round + 1), 0, nullptr, 0) != NO_ERROR || DosCloseQueue(hq)))
        return 50 + int(round);
      done.post();
    }
    return 0;
  });
  for (size_t round = 0; round < rounds.size(); ++round) {
    SCOPED_TRACE("round " + std::to_string(round + 1));
    const auto expected = ULONG(round + 1);
    switch (rounds[round]) {
      case Owner::test: {
        HQUEUE hq = 0;
        ASSERT_EQ(DosCreateQueue(&hq, QUE_FIFO | QUE_CONVERT_ADDRESS, kReply), NO_ERROR);
        go.post();
        ASSERT_TRUE(done.wait());
        ULONG request = 0;
        EXPECT_EQ(read_one(hq, request), NO_ERROR);
        EXPECT_EQ(request, expected);
        EXPECT_EQ(read_one(hq, request), ERROR_QUE_EMPTY);
        ASSERT_EQ(DosCloseQueue(hq), NO_ERROR);
        break;
      }
      case Owner::none:
        go.post();
        ASSERT_TRUE(done.wait());
        break;
      case Owner::other:
      case Owner::killed: {
        // The name is free for another process while this one has it closed.
        Signal created, answered;
        pid_t other = fork_child([&] {
          HQUEUE hq = 0;
          if (DosCreateQueue(&hq, QUE_FIFO | QUE_CONVERT_ADDRESS, kReply) != NO_ERROR) return 1;
          created.post();
          REQUESTDATA data{};
          ULONG length = 0, request = 0;
          PVOID address = nullptr;
          BYTE priority = 0;
          if (DosReadQueue(hq, &data, &length, &address, 0, DCWW_WAIT, &priority, 0) != NO_ERROR) return 2;
          request = data.ulData;
          answered.post();
          if (rounds[round] == Owner::killed) ::pause();
          return request == expected && DosCloseQueue(hq) == NO_ERROR ? 0 : 3;
        });
        ASSERT_TRUE(created.wait());
        go.post();
        ASSERT_TRUE(done.wait());
        ASSERT_TRUE(answered.wait());
        if (rounds[round] == Owner::killed)
          kill_child(other);
        else
          EXPECT_EQ(wait_child(other), 0);
        break;
      }
    }
  }
  EXPECT_EQ(wait_child(writer), 0) << "the writer's open went otherwise in the round it returned, less one";
}

// A queue closed while a writer's element waits, and created again: the
// element was the old queue's, and is not read from the new one.
TEST_F(QueueReuseTest, WhatTheOldQueueHeldIsNotInTheNewOne) {
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round + 1));
    HQUEUE hq = 0;
    ASSERT_EQ(DosCreateQueue(&hq, QUE_FIFO, kReply), NO_ERROR);
    Signal written;
    pid_t writer = fork_child([&] {
      HQUEUE out = 0;
      PID owner = 0;
      if (DosOpenQueue(&owner, &out, kReply) != NO_ERROR || DosWriteQueue(out, 7, 0, nullptr, 0) != NO_ERROR) return 1;
      written.post();
      return 0;
    });
    ASSERT_TRUE(written.wait());
    EXPECT_EQ(wait_child(writer), 0);
    ASSERT_EQ(DosCloseQueue(hq), NO_ERROR);
    ASSERT_EQ(DosCreateQueue(&hq, QUE_FIFO, kReply), NO_ERROR);
    ULONG request = 0;
    EXPECT_EQ(read_one(hq, request), ERROR_QUE_EMPTY);
    ASSERT_EQ(DosCloseQueue(hq), NO_ERROR);
  }
}

// Queues this process closed and kept, whose names another process has
// taken since: neither bringing one back (which fails) nor dropping what
// this process kept (as it does at exit) touches the other's queues.
TEST_F(QueueReuseTest, AKeptQueueNeverTakesFromTheNamesNewOwner) {
  const char* names[] = {kReply, "\\QUEUES\\TEST\\REPLY2.QUE"};
  for (const char* name : names)
    for (int i = 0; i < 2; ++i) {
      HQUEUE hq = 0;
      ASSERT_EQ(DosCreateQueue(&hq, QUE_FIFO, name), NO_ERROR);
      ASSERT_EQ(DosCloseQueue(hq), NO_ERROR);
    }
  Signal created, written;
  pid_t other = fork_child([&] {
    HQUEUE own[2] = {};
    for (int i = 0; i < 2; ++i)
      if (DosCreateQueue(&own[i], QUE_FIFO, names[i]) != NO_ERROR) return 1;
    created.post();
    if (!written.wait()) return 2;
    for (HQUEUE hq : own) {
      ULONG request = 0;
      if (read_one(hq, request) != NO_ERROR || request != 9 || DosCloseQueue(hq) != NO_ERROR) return 3;
    }
    return 0;
  });
  ASSERT_TRUE(created.wait());
  HQUEUE hq = 0;
  EXPECT_EQ(DosCreateQueue(&hq, QUE_FIFO, names[0]), ERROR_QUE_DUPLICATE);
  os2::ipc::close_set_aside_queues();
  for (const char* name : names) {
    HQUEUE out = 0;
    PID owner = 0;
    ASSERT_EQ(DosOpenQueue(&owner, &out, name), NO_ERROR) << name;
    EXPECT_EQ(owner, PID(other));
    EXPECT_EQ(DosWriteQueue(out, 9, 0, nullptr, 0), NO_ERROR);
    EXPECT_EQ(DosCloseQueue(out), NO_ERROR);
  }
  written.post();
  EXPECT_EQ(wait_child(other), 0);
}

// A process killed outright leaves the files of its queues: one of a name
// of its own that nobody creates again, and one it had closed and kept for
// its next queue of that name. The next process that creates a queue
// removes them; those of living processes stay, the queue one keeps
// closed for its next queue of the name too.
TEST_F(QueueReuseTest, AKilledProcesssQueueFilesAreSweptByTheNextCreator) {
  HQUEUE living = 0, kept = 0;
  ASSERT_EQ(DosCreateQueue(&living, QUE_FIFO, "\\QUEUES\\TEST\\LIVING.QUE"), NO_ERROR);
  constexpr const char* kKept = "\\QUEUES\\TEST\\KEPT.QUE";
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(DosCreateQueue(&kept, QUE_FIFO, kKept), NO_ERROR);
    ASSERT_EQ(DosCloseQueue(kept), NO_ERROR);
  }
  auto kept_socket = [&] {
    struct stat st{};
    return ::stat((queue_folder() / "TEST+KEPT.QUE.sock").c_str(), &st) == 0 ? st.st_ino : 0;
  };
  const ino_t kept_before = kept_socket();
  ASSERT_NE(kept_before, 0u);
  Signal ready;
  pid_t killed = fork_child([&] {
    HQUEUE hq = 0;
    for (int i = 0; i < 2; ++i)
      if (DosCreateQueue(&hq, QUE_FIFO, kReply) != NO_ERROR || DosCloseQueue(hq) != NO_ERROR) return 1;
    if (DosCreateQueue(&hq, QUE_FIFO, "\\QUEUES\\TEST\\OWN-1234.QUE") != NO_ERROR) return 2;
    ready.post();
    ::pause();
    return 0;
  });
  ASSERT_TRUE(ready.wait());
  std::vector<std::string> before = files_in(queue_folder());
  kill_child(killed);
  EXPECT_EQ(files_in(queue_folder()), before);
  EXPECT_EQ(files_in(queue_folder()).size(), 8u) << "the living queue's, the kept one's and the killed one's two";

  pid_t next = fork_child([] {
    HQUEUE hq = 0;
    return DosCreateQueue(&hq, QUE_FIFO, "\\QUEUES\\TEST\\NEXT.QUE") == NO_ERROR && DosCloseQueue(hq) == NO_ERROR
               ? 0
               : 1;
  });
  EXPECT_EQ(wait_child(next), 0);
  EXPECT_EQ(files_in(queue_folder()).size(), 4u) << "only the living queue's and the kept one's";
  ASSERT_EQ(DosCreateQueue(&kept, QUE_FIFO, kKept), NO_ERROR);
  EXPECT_EQ(kept_socket(), kept_before) << "the kept queue came back";
  EXPECT_EQ(DosCloseQueue(kept), NO_ERROR);
  EXPECT_EQ(DosCloseQueue(living), NO_ERROR);
}

}  // namespace
