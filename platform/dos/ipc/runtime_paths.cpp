// Opens the private folders below the runtime directory; see runtime_paths.h.
#include "dos/ipc/runtime_paths.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#include "dos/system_dirs.h"

namespace os2::ipc {

Result<RuntimeFolder> open_runtime_folder(const char* name) {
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
  if (st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) return Failure{ERROR_ACCESS_DENIED};
  return RuntimeFolder{std::move(path), std::move(fd)};
}

}  // namespace os2::ipc
