// Reading, creating and atomically rewriting profile files; see
// profile_file.h.
#include "prf/profile_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "core/fd_io.h"
#include "os2/prf.h"
#include "prf/profile_format.h"

namespace os2 {
namespace fs = std::filesystem;

namespace {

// Closes a descriptor when it goes out of scope.
class Fd {
 public:
  explicit Fd(int fd = -1) : m_fd(fd) {}
  Fd(Fd&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    reset(std::exchange(other.m_fd, -1));
    return *this;
  }
  ~Fd() { reset(); }
  int get() const { return m_fd; }
  explicit operator bool() const { return m_fd >= 0; }
  void reset(int fd = -1) {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = fd;
  }

 private:
  int m_fd;
};

uint32_t error_from_errno(int err) {
  switch (err) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS: return ERROR_ACCESS_DENIED;
    default: return PRFERR_FILE_NOT_OPENED;
  }
}

FileStamp stamp_from(const struct stat& st) {
  return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), static_cast<uint64_t>(st.st_size),
          static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// The file read from the start as far as the reader asks, a chunk at a
// time; a short read means the file is not what fstat said.
class FileBytes {
 public:
  FileBytes(int fd, size_t size) : m_fd(fd), m_size(size) {}

  std::span<const uint8_t> read_through(size_t end) {
    size_t want = std::min(m_size, std::max(end, m_bytes.size() + kChunk));
    size_t done = m_bytes.size();
    m_bytes.resize(want);
    while (done < want) {
      ssize_t got = ::pread(m_fd, m_bytes.data() + done, want - done, static_cast<off_t>(done));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        m_error = got < 0 ? error_from_errno(errno) : PRFERR_INVALID_FILE;
        m_bytes.resize(done);
        return {};
      }
      done += static_cast<size_t>(got);
    }
    return m_bytes;
  }
  // Why the last read failed, if it did.
  std::optional<uint32_t> error() const { return m_error; }

 private:
  static constexpr size_t kChunk = 64 * 1024;
  int m_fd;
  size_t m_size;
  Bytes m_bytes;
  std::optional<uint32_t> m_error;
};

// Only a regular file can be a profile: a FIFO is never read, and a large
// file only as far as its records reach.
DosResult<LoadedProfile> load_from(int fd) {
  struct stat st{};
  if (::fstat(fd, &st) != 0) return Failure{error_from_errno(errno)};
  if (!S_ISREG(st.st_mode)) return Failure{PRFERR_INVALID_FILE};
  FileBytes file(fd, static_cast<size_t>(st.st_size));
  auto data = decode_profile(static_cast<uint64_t>(st.st_size), [&](size_t end) { return file.read_through(end); });
  if (!data) return Failure{file.error().value_or(data.error())};
  return LoadedProfile{std::move(*data), stamp_from(st)};
}

bool write_all(int fd, const Bytes& bytes) { return os2::write_all(fd, bytes.data(), bytes.size()); }

// A temporary file beside `path` holding `bytes`, flushed to disk, named
// "<path>.<pid>.<n>.tmp". Its writer holds a lock on it from just after
// creating it until it is renamed or removed, so a file of that name that
// nobody holds and whose process is gone was left by a writer that died.
class TempFile {
 public:
  static DosResult<TempFile> write(const fs::path& path, const Bytes& bytes, std::optional<mode_t> mode) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string name = path.string() + "." + std::to_string(::getpid()) + "." + std::to_string(counter++) + ".tmp";
      // 0666 lets the umask decide, as for any new file of the user's.
      Fd fd(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
      if (!fd && errno == EEXIST) continue;
      if (!fd) return Failure{PRFERR_WRITE_FAILED};
      TempFile temp(name, std::move(fd));
      if (::flock(temp.m_fd.get(), LOCK_EX | LOCK_NB) != 0 || (mode && ::fchmod(temp.m_fd.get(), *mode) != 0) ||
          !write_all(temp.m_fd.get(), bytes) || ::fsync(temp.m_fd.get()) != 0)
        return Failure{PRFERR_WRITE_FAILED};
      return temp;
    }
    return Failure{PRFERR_WRITE_FAILED};
  }
  TempFile(TempFile&& other) noexcept : m_name(std::exchange(other.m_name, {})), m_fd(std::move(other.m_fd)) {}
  TempFile& operator=(TempFile&&) = delete;
  ~TempFile() {
    if (!m_name.empty()) ::unlink(m_name.c_str());
  }
  const std::string& name() const { return m_name; }
  // Renames the file over `path`; afterwards there is nothing to remove,
  // and the lock, now on the profile itself, is let go at once.
  bool replace(const fs::path& path) {
    if (::rename(m_name.c_str(), path.c_str()) != 0) return false;
    m_name.clear();
    m_fd.reset();
    return true;
  }

 private:
  TempFile(std::string name, Fd fd) : m_name(std::move(name)), m_fd(std::move(fd)) {}
  std::string m_name;
  Fd m_fd;
};

// The process id in "<base>.<pid>.<n>.tmp", or nothing for any other name.
std::optional<pid_t> temp_writer(const std::string& name, const std::string& base) {
  const std::string suffix = ".tmp";
  if (name.size() <= base.size() + 1 + suffix.size() || name.compare(0, base.size() + 1, base + ".") != 0 ||
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
    return std::nullopt;
  std::string middle = name.substr(base.size() + 1, name.size() - base.size() - 1 - suffix.size());
  size_t dot = middle.find('.');
  auto digits = [](const std::string& text) {
    return !text.empty() && text.size() <= 10 && std::all_of(text.begin(), text.end(), [](char c) {
      return c >= '0' && c <= '9';
    });
  };
  if (dot == std::string::npos || !digits(middle.substr(0, dot)) || !digits(middle.substr(dot + 1))) return std::nullopt;
  unsigned long pid = std::strtoul(middle.substr(0, dot).c_str(), nullptr, 10);
  if (pid == 0 || pid > 0x7fffffff) return std::nullopt;
  return static_cast<pid_t>(pid);
}

bool process_alive(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// Removes the temporary files that writers of `path` killed mid-write left
// beside it. A file goes only when its process is gone (so a writer that
// has just created its file and not yet locked it keeps it) and nobody
// holds its lock (so a new process that got the same id, or a writer whose
// ids we cannot see, keeps it too).
void remove_abandoned_temps(const fs::path& path) {
  fs::path dir = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  std::string base = path.filename().string();
  Fd dir_fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir_fd) return;
  int listing_fd = ::dup(dir_fd.get());
  DIR* listing = listing_fd < 0 ? nullptr : ::fdopendir(listing_fd);
  if (!listing) {
    if (listing_fd >= 0) ::close(listing_fd);
    return;
  }
  std::vector<std::string> abandoned;
  while (const dirent* entry = ::readdir(listing)) {
    auto pid = temp_writer(entry->d_name, base);
    if (pid && !process_alive(*pid)) abandoned.push_back(entry->d_name);
  }
  ::closedir(listing);
  for (const std::string& name : abandoned) {
    Fd fd(::openat(dir_fd.get(), name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    struct stat st{};
    if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) ::unlinkat(dir_fd.get(), name.c_str(), 0);
  }
}

void sync_directory(const fs::path& path) {
  fs::path dir = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd) ::fsync(fd.get());
}

// Creates an empty profile at `path` unless a file is already there. The
// new file appears whole (linked from a finished temporary file), and an
// existing one, even one that appeared a moment ago, is never replaced.
DosStatus create_empty(const fs::path& path) {
  auto temp = TempFile::write(path, *encode_profile(ProfileData{}), std::nullopt);
  if (!temp) return Failure{PRFERR_FILE_NOT_OPENED};
  if (::link(temp->name().c_str(), path.c_str()) != 0 && errno != EEXIST) return Failure{error_from_errno(errno)};
  sync_directory(path);
  return Done{};
}

// Opens the file at `path` (creating an empty profile when missing) and
// locks it exclusively, making sure the lock is on the file now at that
// path and not on one that a writer replaced while we waited.
DosResult<Fd> lock_current(const fs::path& path) {
  for (;;) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd && errno == ENOENT) {
      if (auto created = create_empty(path); !created) return Failure{created.error()};
      continue;
    }
    if (!fd) return Failure{error_from_errno(errno)};
    while (::flock(fd.get(), LOCK_EX) != 0)
      if (errno != EINTR) return Failure{PRFERR_FILE_NOT_OPENED};
    struct stat held{}, now{};
    if (::fstat(fd.get(), &held) != 0) return Failure{error_from_errno(errno)};
    if (::stat(path.c_str(), &now) == 0 && now.st_dev == held.st_dev && now.st_ino == held.st_ino) return fd;
  }
}

}  // namespace

std::optional<FileStamp> stamp_of(const fs::path& path) {
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return stamp_from(st);
}

DosResult<LoadedProfile> load_profile_file(const fs::path& path) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!fd) return Failure{error_from_errno(errno)};
  return load_from(fd.get());
}

DosResult<LoadedProfile> open_profile_file(const fs::path& path) {
  auto loaded = load_profile_file(path);
  if (loaded || loaded.error() != ERROR_FILE_NOT_FOUND) return loaded;
  if (auto created = create_empty(path); !created) return Failure{created.error()};
  return load_profile_file(path);
}

DosResult<LoadedProfile> store_profile_changes(const fs::path& path, const std::vector<ProfileChange>& changes) {
  auto locked = lock_current(path);
  if (!locked) return Failure{locked.error()};
  auto current = load_from(locked->get());
  if (!current) return Failure{current.error()};  // never overwrite what is not a profile
  // While we hold the lock no other store is between creating and renaming
  // its temporary file, so what is left of theirs is left for good.
  remove_abandoned_temps(path);
  for (const auto& change : changes) current->data.apply(change);
  auto bytes = encode_profile(current->data);
  if (!bytes) return Failure{bytes.error()};
  struct stat st{};
  if (::fstat(locked->get(), &st) != 0) return Failure{error_from_errno(errno)};
  auto temp = TempFile::write(path, *bytes, st.st_mode & 07777);
  if (!temp) return Failure{temp.error()};
  if (!temp->replace(path)) return Failure{PRFERR_WRITE_FAILED};
  sync_directory(path);
  if (auto stamp = stamp_of(path)) current->stamp = *stamp;
  return current;
}

}  // namespace os2
