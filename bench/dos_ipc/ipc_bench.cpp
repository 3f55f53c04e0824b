// Cross-process queue and shared-memory costs. A forked server process
// plays the agent: it reads requests from its queue, touches the block a
// request carries, releases it and replies on the caller's reply queue.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "os2.h"

namespace {

constexpr const char* kMain = "\\QUEUES\\BENCH\\MAIN.QUE";
constexpr const char* kReply = "\\QUEUES\\BENCH\\REPLY.QUE";
constexpr ULONG kStop = 99;
constexpr ULONG kWithBlock = 3;
constexpr ULONG kBlockFlags = PAG_COMMIT | PAG_WRITE | OBJ_GIVEABLE | OBJ_GETTABLE;

// Replies on the reply queue, reopening it when the caller made a new one.
void reply(HQUEUE& replies, ULONG length, PVOID data) {
  if (replies && DosWriteQueue(replies, 0, length, data, 0) == NO_ERROR) return;
  if (replies) DosCloseQueue(replies);
  PID owner;
  replies = 0;
  if (DosOpenQueue(&owner, &replies, kReply) == NO_ERROR) DosWriteQueue(replies, 0, length, data, 0);
}

int serve(int ready_fd) {
  HQUEUE requests = 0, replies = 0;
  if (DosCreateQueue(&requests, QUE_FIFO | QUE_CONVERT_ADDRESS, kMain) != NO_ERROR) return 1;
  char byte = 1;
  if (::write(ready_fd, &byte, 1) != 1) return 1;
  for (;;) {
    REQUESTDATA request;
    ULONG length;
    PVOID data;
    BYTE priority;
    if (DosReadQueue(requests, &request, &length, &data, 0, DCWW_WAIT, &priority, 0) != NO_ERROR) return 2;
    if (request.ulData == kStop) break;
    if (request.ulData == kWithBlock) {
      static_cast<char*>(data)[0] += 1;
      DosFreeMem(data);
    }
    reply(replies, length, data);
  }
  if (replies) DosCloseQueue(replies);
  DosCloseQueue(requests);
  return 0;
}

struct Server {
  pid_t pid = 0;
  PID os2_pid = 0;
  HQUEUE requests = 0;
};
Server g_server;

struct Read {
  ULONG length;
  PVOID data;
};

Read read_reply(HQUEUE replies) {
  REQUESTDATA request;
  Read r{};
  BYTE priority;
  DosReadQueue(replies, &request, &r.length, &r.data, 0, DCWW_WAIT, &priority, 0);
  return r;
}

// One element to the server and its reply back.
void BM_QueueRoundTrip(benchmark::State& state) {
  HQUEUE replies = 0;
  DosCreateQueue(&replies, QUE_FIFO | QUE_CONVERT_ADDRESS, kReply);
  ULONG i = 0;
  for (auto _ : state) {
    DosWriteQueue(g_server.requests, 1, ++i, nullptr, 0);
    if (read_reply(replies).length != i) state.SkipWithError("wrong reply");
  }
  DosCloseQueue(replies);
}
BENCHMARK(BM_QueueRoundTrip)->UseRealTime();

// A block allocated, given to the server, written there, freed by both.
void BM_SharedBlockExchange(benchmark::State& state) {
  HQUEUE replies = 0;
  DosCreateQueue(&replies, QUE_FIFO | QUE_CONVERT_ADDRESS, kReply);
  for (auto _ : state) {
    PVOID block = nullptr;
    DosAllocSharedMem(&block, nullptr, 4, kBlockFlags);
    DosGiveSharedMem(block, g_server.os2_pid, PAG_WRITE);
    DosWriteQueue(g_server.requests, kWithBlock, 0, block, 0);
    Read r = read_reply(replies);
    if (r.data != block || static_cast<char*>(block)[0] != 1) state.SkipWithError("block not shared");
    DosFreeMem(block);
  }
  DosCloseQueue(replies);
}
BENCHMARK(BM_SharedBlockExchange)->UseRealTime();

// What one client call costs end to end: open the main queue, create the
// reply queue, allocate and give a block, ask, wait, close and free.
void BM_ClientCallWithBlock(benchmark::State& state) {
  for (auto _ : state) {
    HQUEUE requests = 0, replies = 0;
    PID server = 0;
    PVOID block = nullptr;
    DosAllocSharedMem(&block, nullptr, 4, kBlockFlags);
    DosOpenQueue(&server, &requests, kMain);
    DosCreateQueue(&replies, QUE_FIFO | QUE_CONVERT_ADDRESS, kReply);
    DosGiveSharedMem(block, server, PAG_WRITE);
    DosWriteQueue(requests, kWithBlock, 0, block, 0);
    read_reply(replies);
    DosCloseQueue(replies);
    DosCloseQueue(requests);
    DosFreeMem(block);
  }
}
BENCHMARK(BM_ClientCallWithBlock)->UseRealTime();

// Allocation and release alone, in one process.
void BM_SharedBlockAllocFree(benchmark::State& state) {
  for (auto _ : state) {
    PVOID block = nullptr;
    DosAllocSharedMem(&block, nullptr, 4, kBlockFlags);
    benchmark::DoNotOptimize(block);
    DosFreeMem(block);
  }
}
BENCHMARK(BM_SharedBlockAllocFree);

bool start_server() {
  int fds[2];
  if (::pipe(fds) != 0) return false;
  g_server.pid = ::fork();
  if (g_server.pid == 0) ::_exit(serve(fds[1]));
  char byte;
  bool ready = ::read(fds[0], &byte, 1) == 1;
  ::close(fds[0]);
  ::close(fds[1]);
  return ready && DosOpenQueue(&g_server.os2_pid, &g_server.requests, kMain) == NO_ERROR;
}

void stop_server() {
  DosWriteQueue(g_server.requests, kStop, 0, nullptr, 0);
  DosCloseQueue(g_server.requests);
  int status;
  ::waitpid(g_server.pid, &status, 0);
}

}  // namespace

int main(int argc, char** argv) {
  // A private runtime directory, so the figures never meet a real agent.
  std::string runtime = (std::filesystem::temp_directory_path() / "qvbench-XXXXXX").string();
  if (!::mkdtemp(runtime.data())) return 1;
  ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  // Fork before the benchmark library starts any thread.
  if (!start_server()) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  stop_server();
  std::filesystem::remove_all(runtime);
  return 0;
}
