// Opens the private folders below the runtime directory; see runtime_paths.h.
#include "dos/ipc/runtime_paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <system_error>

#include "dos/system_dirs.h"

namespace os2::ipc {
namespace {

bool private_folder(const struct stat& st) {
  return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

Result<RuntimeFolder> open_checked(const char* name) {
  std::error_code error;
  std::filesystem::path base = os2::runtime_directory(error);
  if (error) return Failure{ERROR_PATH_NOT_FOUND};
  std::filesystem::path path = base / name;
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return Failure{ERROR_PATH_NOT_FOUND};
  UniqueFd fd(::open(path.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd) return Failure{ERROR_PATH_NOT_FOUND};
  struct stat st{};
  if (::fstat(fd.get(), &st) != 0) return Failure{ERROR_PATH_NOT_FOUND};
  // The base folder is checked already; this catches a sub-folder that
  // someone else planted or opened up.
  if (!private_folder(st)) return Failure{ERROR_ACCESS_DENIED};
  return RuntimeFolder{std::move(path), std::move(fd), st.st_dev, st.st_ino, st.st_uid};
}

// Every queue call opens the queues folder: the folders opened and checked
// once are kept, by runtime directory and name, and handed out again while
// their path still names the same private folder.
struct KeptFolder {
  std::filesystem::path path;
  UniqueFd fd;
  dev_t device;
  ino_t inode;
  uid_t owner;
};

struct KeptFolders {
  std::mutex mutex;
  std::map<std::string, KeptFolder> by_key;
};

KeptFolders& kept_folders() {
  static auto* folders = new KeptFolders;  // never destroyed: threads may outlive exit
  return *folders;
}

std::string folder_key(const char* name) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  return std::string(runtime ? runtime : "") + '\n' + name;
}

// A copy of the kept folder's descriptor, when its path still leads to it.
UniqueFd reuse_kept(const KeptFolder& kept) {
  struct stat st{};
  if (::fstatat(AT_FDCWD, kept.path.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !private_folder(st) ||
      st.st_dev != kept.device || st.st_ino != kept.inode)
    return UniqueFd();
  return UniqueFd(::fcntl(kept.fd.get(), F_DUPFD_CLOEXEC, 0));
}

}  // namespace

Result<RuntimeFolder> open_runtime_folder(const char* name) {
  std::string key = folder_key(name);
  KeptFolders& folders = kept_folders();
  std::lock_guard lock(folders.mutex);
  if (auto it = folders.by_key.find(key); it != folders.by_key.end()) {
    if (UniqueFd fd = reuse_kept(it->second))
      return RuntimeFolder{it->second.path, std::move(fd), it->second.device, it->second.inode, it->second.owner};
    folders.by_key.erase(it);
  }
  auto opened = open_checked(name);
  if (!opened) return opened;
  struct stat st{};
  UniqueFd copy(::fcntl(opened.value().fd.get(), F_DUPFD_CLOEXEC, 0));
  if (copy && ::fstat(copy.get(), &st) == 0)
    folders.by_key[key] = KeptFolder{opened.value().path, std::move(copy), st.st_dev, st.st_ino, st.st_uid};
  return opened;
}

bool runtime_folder_current(const RuntimeFolder& folder) {
  struct stat st{};
  // The folder was private to us when it was opened; the same inode with
  // the same owner and mode still is.
  return folder.fd && ::fstatat(AT_FDCWD, folder.path.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
         st.st_dev == folder.device && st.st_ino == folder.inode && st.st_uid == folder.owner && S_ISDIR(st.st_mode) &&
         (st.st_mode & 077) == 0;
}

std::vector<std::string> folder_entries(int folder_fd) {
  std::vector<std::string> names;
  int fd = ::openat(folder_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return names;
  DIR* dir = ::fdopendir(fd);
  if (!dir) {
    ::close(fd);
    return names;
  }
  while (dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
  ::closedir(dir);
  return names;
}

}  // namespace os2::ipc
