// Reading, creating and atomically rewriting profile files; see
// profile_file.h.
#include "prf/profile_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <utility>
#include <cerrno>
#include <string>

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

DosResult<Bytes> read_all(int fd) {
  Bytes out;
  uint8_t chunk[65536];
  for (;;) {
    ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Failure{error_from_errno(errno)};
    if (got == 0) return out;
    out.insert(out.end(), chunk, chunk + got);
  }
}

DosResult<LoadedProfile> load_from(int fd) {
  struct stat st{};
  if (::fstat(fd, &st) != 0) return Failure{error_from_errno(errno)};
  if (!S_ISREG(st.st_mode)) return Failure{PRFERR_INVALID_FILE};
  auto bytes = read_all(fd);
  if (!bytes) return Failure{bytes.error()};
  auto data = decode_profile(*bytes);
  if (!data) return Failure{data.error()};
  return LoadedProfile{std::move(*data), stamp_from(st)};
}

bool write_all(int fd, const Bytes& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    done += static_cast<size_t>(put);
  }
  return true;
}

// A temporary file beside `path` holding `bytes`, flushed to disk. Removed
// again unless it replaced its target.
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
      TempFile temp(name);
      if ((mode && ::fchmod(fd.get(), *mode) != 0) || !write_all(fd.get(), bytes) || ::fsync(fd.get()) != 0)
        return Failure{PRFERR_WRITE_FAILED};
      return temp;
    }
    return Failure{PRFERR_WRITE_FAILED};
  }
  TempFile(TempFile&& other) noexcept : m_name(std::exchange(other.m_name, {})) {}
  TempFile& operator=(TempFile&&) = delete;
  ~TempFile() {
    if (!m_name.empty()) ::unlink(m_name.c_str());
  }
  const std::string& name() const { return m_name; }
  // Renames the file over `path`; afterwards there is nothing to remove.
  bool replace(const fs::path& path) {
    if (::rename(m_name.c_str(), path.c_str()) != 0) return false;
    m_name.clear();
    return true;
  }

 private:
  explicit TempFile(std::string name) : m_name(std::move(name)) {}
  std::string m_name;
};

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
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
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
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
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
