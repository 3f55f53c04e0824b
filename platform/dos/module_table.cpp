// The module table; see module_table.h.
#include "dos/module_table.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/auxv.h>

#include <mutex>
#include <string>
#include <vector>

#include "core/handle_table.h"
#include "core/handle_tags.h"
#include "dos/paths.h"
#include "os2/dos.h"

namespace os2 {
namespace fs = std::filesystem;

namespace {

std::mutex& table_mutex() {
  static std::mutex mutex;
  return mutex;
}

HandleTable<Module>& modules() {
  static HandleTable<Module> table(handle_tag::module);
  return table;
}

bool ends_with_nocase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && names_equal(text.substr(text.size() - suffix.size()), suffix);
}

// The handle of the module loaded as `library`, if any. Table lock held.
std::optional<HMODULE> handle_of(void* library) {
  for (const auto& [handle, module] : modules().all())
    if (module->library == library) return handle;
  return std::nullopt;
}

// Files of the libraries the process has mapped now.
std::vector<fs::path> mapped_libraries() {
  std::vector<fs::path> out;
  dl_iterate_phdr(
      [](struct dl_phdr_info* info, size_t, void* data) {
        if (info->dlpi_name && *info->dlpi_name) static_cast<std::vector<fs::path>*>(data)->push_back(info->dlpi_name);
        return 0;
      },
      &out);
  return out;
}

}  // namespace

bool module_file_matches(std::string_view file_name, std::string_view name) {
  if (ends_with_nocase(name, ".dll")) name.remove_suffix(4);
  else if (ends_with_nocase(name, ".so")) name.remove_suffix(3);
  if (name.empty()) return false;
  std::string plain(name);
  for (const std::string& candidate : {plain, plain + ".so", "lib" + plain + ".so"})
    if (names_equal(file_name, candidate)) return true;
  return false;
}

fs::path executable_file() {
  std::error_code error;
  return fs::read_symlink("/proc/self/exe", error);
}

namespace {

// The executable's name as the program was started. A program started
// through a link in another folder sees that folder as its own, as it
// would a copy of itself there: the installed start-up gives each user a
// writable program folder this way. A start name that no longer names
// this very file (a relative name after a change of directory, a loader
// in between) gives way to the file itself.
fs::path started_executable() {
  fs::path file = executable_file();
  const char* started = reinterpret_cast<const char*>(::getauxval(AT_EXECFN));
  if (!started || !*started) return file;
  std::error_code error;
  fs::path named = fs::absolute(started, error).lexically_normal();
  if (error || !fs::equivalent(named, file, error) || error) return file;
  return named;
}

}  // namespace

HMODULE executable_module() {
  static const HMODULE handle = [] {
    auto module = std::make_shared<Module>();
    module->host_path = started_executable();
    module->library = ::dlopen(nullptr, RTLD_NOW);
    module->executable = true;
    module->references = 1;
    return modules().add(std::move(module));
  }();
  return handle;
}

DosResult<HMODULE> load_module_file(const fs::path& host_path, std::string* why) {
  std::lock_guard lock(table_mutex());
  void* library = ::dlopen(host_path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    if (why) why->assign(::dlerror());
    return Failure{ERROR_BAD_EXE_FORMAT};
  }
  if (auto existing = handle_of(library)) {
    modules().get(*existing)->references++;
    return *existing;
  }
  auto module = std::make_shared<Module>();
  module->host_path = host_path;
  module->library = library;
  module->references = 1;
  return modules().add(std::move(module));
}

DosStatus free_module(HMODULE hmod) {
  std::lock_guard lock(table_mutex());
  auto module = modules().get(hmod);
  if (!module) return Failure{ERROR_INVALID_HANDLE};
  if (module->executable) return Done{};
  ::dlclose(module->library);
  if (--module->references == 0) modules().remove(hmod);
  return Done{};
}

std::shared_ptr<Module> module_for(HMODULE hmod) { return modules().get(hmod); }

std::optional<HMODULE> find_loaded_module(std::string_view name) {
  executable_module();
  std::lock_guard lock(table_mutex());
  for (const auto& [handle, module] : modules().all()) {
    auto os2_name = os2_path_from_host(module->host_path);
    if (module_file_matches(module->host_path.filename().string(), name) || (os2_name && names_equal(*os2_name, name)))
      return handle;
  }
  // A library linked at start, or loaded by someone else: adopt it.
  for (const fs::path& file : mapped_libraries()) {
    if (!module_file_matches(file.filename().string(), name)) continue;
    void* library = ::dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!library) continue;
    if (auto existing = handle_of(library)) {
      ::dlclose(library);
      return existing;
    }
    auto module = std::make_shared<Module>();
    module->host_path = file;
    module->library = library;
    module->references = 1;
    return modules().add(std::move(module));
  }
  return std::nullopt;
}

}  // namespace os2
