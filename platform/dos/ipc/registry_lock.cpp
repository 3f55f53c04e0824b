// Opening and locking the shared-memory registry table; see
// shared_registry.h (RegistryLock) and shared_registry_table.h.
//
// Any process of the user can replace, remove, truncate or scribble over
// the table. Each lock therefore checks that the path still names the
// table this process mapped and that the file is whole: a table replaced or
// removed is left for the one that is there now (a removed one is made
// anew), so processes started since and those running before meet in the
// same table. A table that cannot be shared (wrong size, foreign header) is
// refused with one line on stderr. Waiting for the lock is bounded: a
// holder that never lets go (stopped, or an owner value that names no
// thread) makes calls fail with a clear message instead of hanging them.
#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dos/ipc/bus_guard.h"
#include "dos/ipc/runtime_paths.h"
#include "dos/ipc/shared_registry.h"
#include "dos/ipc/shared_registry_table.h"
#include "dos/ipc/unique_fd.h"
#include "os2/dos.h"

namespace os2::ipc {

namespace {

// The longest a call waits for another process to let go of the table. A
// change holds it for well under a millisecond; a sweep over a full table
// for a few.
constexpr time_t kLockBoundSeconds = 2;
// A holder that outlasted the bound once, found holding again: short of
// failing at once, in case it has let go and taken the lock anew meanwhile.
constexpr long kStuckHolderWaitNs = 50'000'000;
constexpr uint32_t kFutexTidMask = 0x3fffffff;

struct OpenTable {
  RegistryTable* table = nullptr;
  UniqueFd file;
  UniqueFd folder;
  std::filesystem::path path;
  dev_t device = 0;  // of the file mapped
  ino_t inode = 0;
  // The holder that did not let go within the bound, while it still holds.
  std::atomic<uint32_t> stuck_holder{0};
};

void complain(const std::string& message) { std::fprintf(stderr, "os2 shared memory: %s\n", message.c_str()); }

bool table_file_usable(const struct stat& st) {
  return S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && static_cast<uint64_t>(st.st_size) == sizeof(RegistryTable);
}

bool header_sound(const RegistryTable& table) {
  return table.magic == kTableMagic && table.version == kTableVersion && table.table_size == sizeof(RegistryTable);
}

RegistryTable* map_table(int fd) {
  void* at = ::mmap(nullptr, sizeof(RegistryTable), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (at == MAP_FAILED) return nullptr;
  install_bus_guard();
  guard_range(at, sizeof(RegistryTable));
  return static_cast<RegistryTable*>(at);
}

// Builds a complete table under a private name and links it into place, so
// that no process ever sees a table without its mutex.
bool create_table(int folder_fd) {
  std::string temp = std::string(kTableFile) + ".new-" + std::to_string(::getpid());
  ::unlinkat(folder_fd, temp.c_str(), 0);
  UniqueFd fd(::openat(folder_fd, temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!fd || ::ftruncate(fd.get(), sizeof(RegistryTable)) != 0) return false;
  void* at = ::mmap(nullptr, sizeof(RegistryTable), PROT_READ | PROT_WRITE, MAP_SHARED, fd.get(), 0);
  bool made = false;
  if (at != MAP_FAILED) {
    auto* table = static_cast<RegistryTable*>(at);
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
    pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
    made = pthread_mutex_init(&table->mutex, &attributes) == 0;
    pthread_mutexattr_destroy(&attributes);
    table->next_id = 1;
    table->table_size = sizeof(RegistryTable);
    table->version = kTableVersion;
    table->magic = kTableMagic;
    ::munmap(at, sizeof(RegistryTable));
  }
  // Another process may have linked its table first: then that one counts.
  if (made && ::linkat(folder_fd, temp.c_str(), folder_fd, kTableFile, 0) != 0 && errno != EEXIST) made = false;
  ::unlinkat(folder_fd, temp.c_str(), 0);
  return made;
}

// Says once per file why a table cannot be shared; every call fails anyway.
void refuse(const std::filesystem::path& path, const struct stat& st, const char* why) {
  static std::mutex mutex;
  static std::set<std::pair<dev_t, ino_t>> told;
  std::lock_guard lock(mutex);
  if (!told.insert({st.st_dev, st.st_ino}).second) return;
  complain(path.string() + " " + why + "; shared memory is unavailable until it is removed");
}

Result<std::unique_ptr<OpenTable>> open_table(RuntimeFolder folder) {
  int folder_fd = folder.fd.get();
  UniqueFd fd(::openat(folder_fd, kTableFile, O_RDWR | O_NOFOLLOW | O_CLOEXEC));
  if (!fd && errno == ENOENT && create_table(folder_fd))
    fd.reset(::openat(folder_fd, kTableFile, O_RDWR | O_NOFOLLOW | O_CLOEXEC));
  if (!fd) return Failure{ERROR_NOT_ENOUGH_MEMORY};
  // Absolute, so that the look on every lock names it whatever the working
  // directory is by then.
  std::error_code ignored;
  std::filesystem::path path = std::filesystem::absolute(folder.path / kTableFile, ignored);
  if (path.empty()) path = folder.path / kTableFile;
  // A table we cannot trust is left alone: guessing would hand out
  // addresses that living processes still map.
  struct stat st{};
  if (::fstat(fd.get(), &st) != 0) return Failure{ERROR_NOT_ENOUGH_MEMORY};
  if (!table_file_usable(st)) {
    refuse(path, st, "is not a registry table of this user and size");
    return Failure{ERROR_NOT_ENOUGH_MEMORY};
  }
  RegistryTable* table = map_table(fd.get());
  if (!table) return Failure{ERROR_NOT_ENOUGH_MEMORY};
  if (!header_sound(*table)) {
    ::munmap(table, sizeof(RegistryTable));
    refuse(path, st, "has a header this process does not know");
    return Failure{ERROR_NOT_ENOUGH_MEMORY};
  }
  auto open = std::make_unique<OpenTable>();
  open->table = table;
  open->file = std::move(fd);
  open->folder = std::move(folder.fd);
  open->path = std::move(path);
  open->device = st.st_dev;
  open->inode = st.st_ino;
  return open;
}

// Whether the table's path still names the file mapped, whole, with a
// sound header: one look at the path, on every lock.
bool still_current(const OpenTable& open) {
  struct stat named{};
  return ::fstatat(AT_FDCWD, open.path.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == open.device &&
         named.st_ino == open.inode && table_file_usable(named) && header_sound(*open.table);
}

// The tables this process has opened, by runtime directory. Never unmapped
// or closed, not even when replaced: another thread may still be inside one.
struct OpenTables {
  std::mutex mutex;
  std::map<std::string, std::unique_ptr<OpenTable>> by_key;
  std::vector<std::unique_ptr<OpenTable>> retired;
};

OpenTables& open_tables() {
  static auto* tables = new OpenTables;
  return *tables;
}

Result<OpenTable*> current_table() {
  std::string key = registry_key();
  OpenTables& all = open_tables();
  std::lock_guard lock(all.mutex);
  if (auto it = all.by_key.find(key); it != all.by_key.end()) {
    if (still_current(*it->second)) return it->second.get();
    all.retired.push_back(std::move(it->second));
    all.by_key.erase(it);
  }
  auto folder = open_runtime_folder(kSharedMemoryFolder);  // made anew if it was removed
  if (!folder) return Failure{ERROR_NOT_ENOUGH_MEMORY};
  auto opened = open_table(std::move(folder.value()));
  if (!opened) return Failure{opened.error()};
  return (all.by_key[key] = std::move(opened.value())).get();
}

uint32_t holder_of(const RegistryTable& table) {
  return static_cast<uint32_t>(__atomic_load_n(&table.mutex.__data.__lock, __ATOMIC_RELAXED)) & kFutexTidMask;
}

timespec deadline_after(time_t seconds, long nanoseconds) {
  timespec at{};
  ::clock_gettime(CLOCK_MONOTONIC, &at);
  at.tv_sec += seconds;
  at.tv_nsec += nanoseconds;
  if (at.tv_nsec >= 1'000'000'000) {
    at.tv_sec += 1;
    at.tv_nsec -= 1'000'000'000;
  }
  return at;
}

int timed_lock(pthread_mutex_t* mutex, const timespec& deadline) {
  int rc;
  while ((rc = pthread_mutex_clocklock(mutex, CLOCK_MONOTONIC, &deadline)) == EINTR) {
  }
  return rc;
}

bool lock_table(OpenTable& open) {
  RegistryTable& table = *open.table;
  int rc = pthread_mutex_trylock(&table.mutex);
  if (rc == EBUSY) {
    uint32_t stuck = open.stuck_holder.load();
    bool same = stuck != 0 && holder_of(table) == stuck;
    rc = timed_lock(&table.mutex, same ? deadline_after(0, kStuckHolderWaitNs) : deadline_after(kLockBoundSeconds, 0));
  }
  if (rc == EOWNERDEAD) {
    heal_table(table, open.folder.get());  // the holder died mid-change
    pthread_mutex_consistent(&table.mutex);
    rc = 0;
  }
  if (rc == 0) {
    open.stuck_holder = 0;
    return true;
  }
  if (rc == ETIMEDOUT) {
    uint32_t holder = holder_of(table);
    if (open.stuck_holder.exchange(holder) != holder)
      complain(open.path.string() + " is held by thread " + std::to_string(holder) + " for more than " +
               std::to_string(kLockBoundSeconds) + " s; shared memory calls fail while it holds it");
  } else {
    complain(open.path.string() + " cannot be locked (error " + std::to_string(rc) + ")");
  }
  return false;
}

}  // namespace

Result<RegistryLock> RegistryLock::acquire() {
  auto table = current_table();
  if (!table) return Failure{table.error()};
  OpenTable& open = *table.value();
  if (!lock_table(open)) return Failure{ERROR_NOT_ENOUGH_MEMORY};
  return RegistryLock(*open.table, open.folder.get());
}

RegistryLock::RegistryLock(RegistryLock&& other) noexcept
    : m_table(std::exchange(other.m_table, nullptr)), m_registry(other.m_registry) {}

RegistryLock::~RegistryLock() {
  if (m_table) pthread_mutex_unlock(&m_table->mutex);
}

}  // namespace os2::ipc
