// See program_folder.h.
#include "program_folder.h"

#include <spawn.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>

#include <fstream>
#include <string>

#include "profile_path.h"

namespace notebook_test {

std::optional<std::filesystem::path> use_fresh_program_folder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "qvnb.XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern holds the real path afterwards.
  if (!mkdtemp(pattern.data())) return std::nullopt;
  std::filesystem::path root = pattern;
  std::filesystem::create_directories(root / "system");
  setenv("OS2_SYSTEM", (root / "system").c_str(), 1);
  free(ProgramDirectory);
  free(ProfilePath);
  ProfilePath = nullptr;
  // Allocated with strdup because the next call releases it with free. A folder /tmp/qvnb.abc
  // becomes C:\tmp\qvnb.abc once the slashes are turned.
  ProgramDirectory = strdup(("C:" + root.string()).c_str());
  for (char* c = ProgramDirectory; *c; ++c)
    if (*c == '/') *c = '\\';
  BuildProfilePath();
  return root;
}

std::optional<Picture> memory_rendering(const char* renderer, const std::filesystem::path& scratch) {
  std::string program = renderer, path = scratch.string();
  char* argv[] = {program.data(), path.data(), nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ) != 0) return std::nullopt;
  int status = 0;
  // A child that was killed or returned non-zero counts as no picture, so a half-written file is
  // never read.
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  std::ifstream in(scratch, std::ios::binary);
  Picture r;
  in >> r.width >> r.height;
  // Skips the one newline after the height; left in, it would shift every pixel by a byte.
  in.get();
  if (!in || r.width <= 0 || r.height <= 0) return std::nullopt;
  r.pixels.resize(static_cast<size_t>(r.width) * r.height);
  in.read(reinterpret_cast<char*>(r.pixels.data()), static_cast<std::streamsize>(r.pixels.size() * 4));
  // A file with fewer pixels than its header promises fails here.
  if (!in) return std::nullopt;
  return r;
}

}  // namespace notebook_test
