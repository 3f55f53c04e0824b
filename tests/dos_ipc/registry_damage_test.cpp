// Shared memory when another process of the user damages its files: the
// registry table forged, cut short, replaced or removed, its lock held for
// ever, a block's file cut short under its mapping. None of it may kill a
// process or hang its calls.
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <cstring>
#include <filesystem>
#include <string>

#include "dos/ipc/bus_guard.h"
#include "dos/ipc/shared_arena.h"
#include "dos/ipc/shared_memory.h"
#include "dos/ipc/shared_registry_table.h"
#include "ipc_fixture.h"
#include "os2.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kRequests = "\\QUEUES\\TEST\\DAMAGE.QUE";
constexpr ULONG kFlags = PAG_COMMIT | PAG_READ | PAG_WRITE | OBJ_GIVEABLE | OBJ_GETTABLE;

class RegistryDamageTest : public IpcTest {
 protected:
  fs::path table_path() const { return shared_folder() / os2::ipc::kTableFile; }

  // The table as another process would see it, mapped on its own.
  os2::ipc::RegistryTable* map_table() {
    int fd = ::open(table_path().c_str(), O_RDWR);
    if (fd < 0) return nullptr;
    void* at = ::mmap(nullptr, sizeof(os2::ipc::RegistryTable), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ::close(fd);
    m_mapped = at == MAP_FAILED ? nullptr : static_cast<os2::ipc::RegistryTable*>(at);
    return m_mapped;
  }

  void TearDown() override {
    if (m_mapped) ::munmap(m_mapped, sizeof(os2::ipc::RegistryTable));
    IpcTest::TearDown();
  }

  fs::path only_block_file() const {
    for (const std::string& name : files_in(shared_folder()))
      if (name.starts_with("block-")) return shared_folder() / name;
    return {};
  }

 private:
  os2::ipc::RegistryTable* m_mapped = nullptr;
};

// Counts past the arrays' ends are read as full arrays, never followed.
TEST_F(RegistryDamageTest, ForgedCountsAreNeverFollowedPastTheTable) {
  PVOID block = nullptr;
  ASSERT_EQ(DosAllocSharedMem(&block, nullptr, 64, kFlags), NO_ERROR);
  os2::ipc::RegistryTable* table = map_table();
  ASSERT_NE(table, nullptr);
  uint32_t blocks = table->block_count, accesses = table->access_count;
  table->block_count = 100000;
  table->access_count = 100000;
  auto unknown = reinterpret_cast<PVOID>(os2::ipc::kArenaBase + (os2::ipc::kArenaSize / 2));
  EXPECT_EQ(DosGetSharedMem(unknown, PAG_READ), ERROR_INVALID_ADDRESS);
  EXPECT_EQ(DosFreeMem(unknown), ERROR_INVALID_ADDRESS);
  table->block_count = blocks;
  table->access_count = accesses;
  EXPECT_EQ(DosFreeMem(block), NO_ERROR);
}

// Whatever another process writes into the records and counts, calls
// neither read nor write outside the table, and once the records of
// processes that do not exist are swept, allocation works again.
TEST_F(RegistryDamageTest, RandomRecordsAndCountsAreSurvived) {
  PVOID block = nullptr;
  ASSERT_EQ(DosAllocSharedMem(&block, nullptr, 64, kFlags), NO_ERROR);
  ASSERT_EQ(DosFreeMem(block), NO_ERROR);
  os2::ipc::drop_block_cache();
  os2::ipc::RegistryTable* table = map_table();
  ASSERT_NE(table, nullptr);
  std::mt19937_64 random(20261218);
  auto fill = [&](void* at, size_t bytes) {
    auto* p = static_cast<unsigned char*>(at);
    for (size_t i = 0; i < bytes; ++i) p[i] = static_cast<unsigned char>(random());
  };
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    // Small offsets and ids in some rounds, so that records also name
    // addresses the calls below ask about.
    bool near = round % 2;
    for (os2::ipc::BlockRecord& b : table->blocks) {
      fill(&b, sizeof b);
      if (near) b.offset = (random() % 64) * os2::ipc::page_size();
    }
    for (os2::ipc::AccessRecord& a : table->accesses) {
      fill(&a, sizeof a);
      if (near) a.block_id = static_cast<uint32_t>(random() % 64);
    }
    fill(&table->block_count, sizeof table->block_count);
    fill(&table->access_count, sizeof table->access_count);
    table->last_sweep = 0;
    auto somewhere = reinterpret_cast<PVOID>(os2::ipc::kArenaBase + (random() % 64) * os2::ipc::page_size());
    DosGetSharedMem(somewhere, PAG_READ);
    DosFreeMem(somewhere);
    os2::ipc::live_shared_blocks();
    ASSERT_EQ(DosAllocSharedMem(&block, nullptr, 64, kFlags), NO_ERROR);
    std::memset(block, 1, 64);
    EXPECT_EQ(DosFreeMem(block), NO_ERROR);
    os2::ipc::drop_block_cache();
  }
  table->block_count = 0;
  table->access_count = 0;
}

// A file cut short under a mapping reads as zeros from the cut on; the
// process goes on. The block's own file, and the table's.
TEST_F(RegistryDamageTest, FilesCutShortUnderAMappingDoNotKill) {
  pid_t child = fork_child([&]() -> int {
    PVOID block = nullptr;
    if (DosAllocSharedMem(&block, nullptr, 8192, kFlags) != NO_ERROR) return 1;
    std::memset(block, 'x', 8192);
    if (::truncate(only_block_file().c_str(), 4096) != 0) return 2;
    auto* bytes = static_cast<volatile char*>(block);
    if (bytes[0] != 'x' || bytes[4096] != 0) return 3;
    bytes[8191] = 'y';  // written into the page that took the cut one's place
    DosFreeMem(block);
    // The next block of that size is one whose file is whole, not the cut
    // one kept for reuse.
    if (DosAllocSharedMem(&block, nullptr, 8192, kFlags) != NO_ERROR) return 9;
    for (const std::string& name : files_in(shared_folder()))
      if (name.starts_with("block-") && fs::file_size(shared_folder() / name) != 8192) return 10;
    DosFreeMem(block);

    // A mapping of a file outside the arena, as the table is mapped.
    fs::path other = shared_folder() / "other";
    int fd = ::open(other.c_str(), O_RDWR | O_CREAT, 0600);
    if (fd < 0 || ::ftruncate(fd, 4096) != 0) return 4;
    void* at = ::mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (at == MAP_FAILED) return 5;
    os2::ipc::guard_range(at, 4096);
    std::memset(at, 'z', 4096);
    if (::ftruncate(fd, 0) != 0) return 6;
    ::close(fd);
    ::unlink(other.c_str());
    if (static_cast<volatile char*>(at)[100] != 0) return 7;
    return os2::ipc::bus_faults_caught() == 2 ? 0 : 8;
  });
  EXPECT_EQ(wait_child(child), 0);
}

// A table cut short while a process uses it: later calls fail (one line on
// stderr says why) instead of faulting, and a table made afresh serves again.
TEST_F(RegistryDamageTest, TableCutShortIsRefusedUntilRemoved) {
  PVOID block = nullptr;
  ASSERT_EQ(DosAllocSharedMem(&block, nullptr, 64, kFlags), NO_ERROR);
  ASSERT_EQ(DosFreeMem(block), NO_ERROR);
  os2::ipc::drop_block_cache();
  ASSERT_EQ(::truncate(table_path().c_str(), 100), 0);
  EXPECT_EQ(DosAllocSharedMem(&block, nullptr, 64, kFlags), ERROR_NOT_ENOUGH_MEMORY);
  fs::remove(table_path());
  ASSERT_EQ(DosAllocSharedMem(&block, nullptr, 64, kFlags), NO_ERROR);
  EXPECT_EQ(DosFreeMem(block), NO_ERROR);
}

// A process that started before the table was replaced (or removed, or its
// whole folder) receives the blocks of one started after.
TEST_F(RegistryDamageTest, ProcessesMeetInTheTableThatIsThereNow) {
  struct Case {
    const char* name;
    bool whole_folder;
  };
  for (const Case& c : {Case{"table removed", false}, Case{"folder removed", true}}) {
    SCOPED_TRACE(c.name);
    HQUEUE requests = 0;
    ASSERT_EQ(DosCreateQueue(&requests, QUE_FIFO | QUE_CONVERT_ADDRESS, kRequests), NO_ERROR);
    PVOID mine = nullptr;
    ASSERT_EQ(DosAllocSharedMem(&mine, nullptr, 64, kFlags), NO_ERROR);  // this process has the table open
    ASSERT_EQ(DosFreeMem(mine), NO_ERROR);
    os2::ipc::drop_block_cache();
    fs::remove_all(c.whole_folder ? shared_folder() : table_path());
    PID self = static_cast<PID>(::getpid());
    Signal taken;
    pid_t child = fork_child([&]() -> int {
      // Stands for a process started now: the same runtime directory, named
      // so that nothing the parent opened is reused.
      ::setenv("XDG_RUNTIME_DIR", (std::string(::getenv("XDG_RUNTIME_DIR")) + "/.").c_str(), 1);
      PVOID block = nullptr;
      if (DosAllocSharedMem(&block, nullptr, 64, kFlags) != NO_ERROR) return 1;
      std::strcpy(static_cast<char*>(block), "fresh");
      HQUEUE queue = 0;
      PID owner = 0;
      if (DosOpenQueue(&owner, &queue, kRequests) != NO_ERROR) return 2;
      if (DosGiveSharedMem(block, self, PAG_READ | PAG_WRITE) != NO_ERROR) return 3;
      if (DosWriteQueue(queue, 1, 0, block, 0) != NO_ERROR) return 4;
      DosCloseQueue(queue);
      bool kept = taken.wait();  // a given block goes with its giver
      DosFreeMem(block);
      return kept ? 0 : 5;
    });
    REQUESTDATA request{};
    ULONG length = 0;
    PVOID data = nullptr;
    BYTE priority = 0;
    ASSERT_EQ(DosReadQueue(requests, &request, &length, &data, 0, DCWW_WAIT, &priority, 0), NO_ERROR);
    taken.post();
    EXPECT_EQ(wait_child(child), 0);
    ASSERT_EQ(DosGetSharedMem(data, PAG_READ), NO_ERROR) << "the block must have come with the element";
    EXPECT_STREQ(static_cast<char*>(data), "fresh");
    EXPECT_EQ(DosFreeMem(data), NO_ERROR);
    DosCloseQueue(requests);
  }
}

// A lock that is never let go: by an owner value that names no thread, or
// by a holder that was stopped. The first call fails after the bound, the
// next ones at once while that holder holds; the holder letting go ends it.
TEST_F(RegistryDamageTest, ALockNeverLetGoCostsACallerOneBound) {
  PVOID block = nullptr;
  ASSERT_EQ(DosAllocSharedMem(&block, nullptr, 64, kFlags), NO_ERROR);
  ASSERT_EQ(DosFreeMem(block), NO_ERROR);
  os2::ipc::drop_block_cache();
  os2::ipc::RegistryTable* table = map_table();
  ASSERT_NE(table, nullptr);

  auto expect_refusals = [&] {
    // In a child, so that a wait without end fails the test instead of hanging it.
    pid_t caller = fork_child([&]() -> int {
      ::alarm(20);
      PVOID b = nullptr;
      auto start = Clock::now();
      if (DosAllocSharedMem(&b, nullptr, 64, kFlags) != ERROR_NOT_ENOUGH_MEMORY) return 1;
      auto first = Clock::now() - start;
      start = Clock::now();
      for (int i = 0; i < 20; ++i)
        if (DosAllocSharedMem(&b, nullptr, 64, kFlags) != ERROR_NOT_ENOUGH_MEMORY) return 2;
      auto rest = Clock::now() - start;
      if (first > std::chrono::seconds(5)) return 3;
      return rest < std::chrono::seconds(3) ? 0 : 4;
    });
    EXPECT_EQ(wait_child(caller), 0);
  };

  {
    SCOPED_TRACE("owner value naming no thread");
    int saved = table->mutex.__data.__lock;
    table->mutex.__data.__lock = 0x3ffffff0;
    expect_refusals();
    table->mutex.__data.__lock = saved;
  }
  {
    SCOPED_TRACE("stopped holder");
    Signal locked;
    pid_t holder = fork_child([&]() -> int {
      auto lock = os2::ipc::RegistryLock::acquire();
      if (!lock) return 1;
      locked.post();
      ::raise(SIGSTOP);
      return 0;
    });
    ASSERT_TRUE(locked.wait());
    expect_refusals();
    ::kill(holder, SIGCONT);
    EXPECT_EQ(wait_child(holder), 0);
  }
  ASSERT_EQ(DosAllocSharedMem(&block, nullptr, 64, kFlags), NO_ERROR) << "served again once let go";
  EXPECT_EQ(DosFreeMem(block), NO_ERROR);
}

}  // namespace
