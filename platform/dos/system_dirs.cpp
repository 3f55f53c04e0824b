// The system and runtime directories; see system_dirs.h.
#include "dos/system_dirs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace os2 {
namespace fs = std::filesystem;

namespace {

// An unset variable and one set to nothing both give null, so the callers move on to their next
// choice. The pointer leads into the environment itself, so they turn it into a path at once.
const char* env_nonempty(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

fs::path home_directory() {
  if (const char* home = env_nonempty("HOME")) return home;
  return "/";
}

[[noreturn]] void refuse(const fs::path& dir, const char* why, int err) {
  throw fs::filesystem_error(std::string("runtime directory ") + why, dir,
                             std::error_code(err, std::generic_category()));
}

// Makes `dir` (mode 0700) unless it exists, then checks that it is a real
// directory of ours that nobody else may enter.
void ensure_private_directory(const fs::path& dir) {
  // mkdir makes only the last part of the path, so the parent must exist already. EEXIST passes
  // here for whatever bears that name; the checks below decide whether it will do.
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) refuse(dir, "cannot be created", errno);
  struct stat st{};
  // lstat looks at a symbolic link itself and not at its target, so a link fails the directory
  // test below.
  if (::lstat(dir.c_str(), &st) != 0) refuse(dir, "cannot be examined", errno);
  if (!S_ISDIR(st.st_mode)) refuse(dir, "is not a directory", ENOTDIR);
  if (st.st_uid != ::geteuid()) refuse(dir, "belongs to another user", EPERM);
  // The mask covers the group and other bits: 0700 passes, while 0750 leaves 050 and is refused.
  if ((st.st_mode & 077) != 0) refuse(dir, "is open to other users", EPERM);
}

}  // namespace

fs::path system_directory() {
  fs::path dir;
  if (const char* explicit_dir = env_nonempty("OS2_SYSTEM"))
    dir = explicit_dir;
  else if (const char* data = env_nonempty("XDG_DATA_HOME"))
    dir = fs::path(data) / "os2";
  else
    dir = home_directory() / ".local" / "share" / "os2";
  std::error_code ignored;
  fs::create_directories(dir, ignored);
  return dir;
}

fs::path runtime_directory() {
  fs::path dir;
  if (const char* xdg = env_nonempty("XDG_RUNTIME_DIR")) {
    dir = fs::path(xdg) / "os2";
  } else {
    dir = fs::path("/tmp") / ("os2-" + std::to_string(::geteuid()));
  }
  ensure_private_directory(dir);
  return dir;
}

fs::path runtime_directory(std::error_code& error) {
  error.clear();
  try {
    return runtime_directory();
  } catch (const fs::filesystem_error& e) {
    // Carries the errno value that was given to refuse, such as ENOTDIR.
    error = e.code();
    return {};
  }
}

}  // namespace os2
