// The module calls: DosLoadModule, DosFreeModule, DosQueryModuleHandle,
// DosQueryModuleName and DosQueryProcAddr.
//
// A module name without a path ("VINTREL") is looked up in the
// executable's directory (the folder it was started from, then the one its
// file lies in, when a link started it) and then along the library path,
// matching file names without regard to case, with or without ".so" and an
// optional "lib" in front ("vintrel.so", "libVintrel.so"). A name with a path is an
// OS/2 name or host path; its last part is matched the same way inside
// its folder. Entry points are found by name, or by ordinal through the
// module's ordinal table (see MODORDINAL in os2/dos.h).
#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "dos/module_table.h"
#include "dos/paths.h"
#include "os2/dos.h"

namespace os2 {
namespace fs = std::filesystem;

namespace {

bool has_path(std::string_view name) { return name.find_first_of("\\/:") != std::string_view::npos; }

// The first file in `dir` that stands for module `name`; an exact name
// first, then the others in name order so the choice is stable.
std::optional<fs::path> module_file_in(const fs::path& dir, std::string_view name) {
  std::vector<fs::path> matches;
  std::error_code error;
  for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    std::string file = it->path().filename().string();
    if (module_file_matches(file, name) && it->is_regular_file(error)) matches.push_back(it->path());
  }
  if (matches.empty()) return std::nullopt;
  std::sort(matches.begin(), matches.end());
  auto exact = std::find_if(matches.begin(), matches.end(), [&](const fs::path& p) { return p.filename() == name; });
  return exact != matches.end() ? *exact : matches.front();
}

std::vector<fs::path> search_dirs() {
  std::vector<fs::path> dirs;
  if (auto exe = module_for(executable_module()); exe && !exe->host_path.empty()) dirs.push_back(exe->host_path.parent_path());
  // Started through a link: the folder the program file really lies in
  // holds its modules.
  if (fs::path file = executable_file(); !file.empty() && (dirs.empty() || file.parent_path() != dirs.front()))
    dirs.push_back(file.parent_path());
  for (auto& dir : library_path()) dirs.push_back(std::move(dir));
  return dirs;
}

std::optional<fs::path> find_module_file(std::string_view name) {
  if (has_path(name)) {
    size_t cut = name.find_last_of("\\/:");
    auto dir = resolve_file_name(name.substr(0, cut + 1));
    if (!dir) return std::nullopt;
    return module_file_in(*dir, name.substr(cut + 1));
  }
  for (const auto& dir : search_dirs())
    if (auto file = module_file_in(dir, name)) return file;
  return std::nullopt;
}

void report_failing_name(PSZ buffer, ULONG size, std::string_view name) {
  if (!buffer || size == 0) return;
  size_t count = std::min<size_t>(size - 1, name.size());
  std::memcpy(buffer, name.data(), count);
  buffer[count] = '\0';
}

APIRET copy_name(const std::string& name, ULONG size, PCHAR out) {
  if (name.size() + 1 > size) return ERROR_BAD_LENGTH;
  std::memcpy(out, name.c_str(), name.size() + 1);
  return NO_ERROR;
}

// The name an ordinal stands for, from the module's ordinal table.
std::optional<std::string> name_of_ordinal(void* library, ULONG ordinal) {
  auto* table = static_cast<const MODORDINAL*>(::dlsym(library, OS2_ORDINAL_TABLE_SYMBOL));
  for (; table && table->ordinal != 0; ++table)
    if (table->ordinal == ordinal && table->name) return std::string(table->name);
  return std::nullopt;
}

}  // namespace
}  // namespace os2

extern "C" {

APIRET APIENTRY DosLoadModule(PSZ pszName, ULONG cbName, PCSZ pszModname, PHMODULE phmod) {
  if (!pszModname || !*pszModname || !phmod) return ERROR_INVALID_PARAMETER;
  auto file = os2::find_module_file(pszModname);
  if (!file) {
    os2::report_failing_name(pszName, cbName, pszModname);
    return ERROR_MOD_NOT_FOUND;
  }
  auto handle = os2::load_module_file(*file);
  if (!handle) {
    os2::report_failing_name(pszName, cbName, pszModname);
    return handle.error();
  }
  *phmod = *handle;
  return NO_ERROR;
}

APIRET APIENTRY DosFreeModule(HMODULE hmod) {
  auto done = os2::free_module(hmod);
  return done ? NO_ERROR : done.error();
}

APIRET APIENTRY DosQueryModuleHandle(PCSZ pszModname, PHMODULE phmod) {
  if (!pszModname || !*pszModname || !phmod) return ERROR_INVALID_PARAMETER;
  auto handle = os2::find_loaded_module(pszModname);
  if (!handle) return ERROR_MOD_NOT_FOUND;
  *phmod = *handle;
  return NO_ERROR;
}

APIRET APIENTRY DosQueryModuleName(HMODULE hmod, ULONG cbName, PCHAR pch) {
  if (!pch) return ERROR_INVALID_PARAMETER;
  auto module = os2::module_for(hmod);
  if (!module) return ERROR_INVALID_HANDLE;
  auto name = os2::os2_path_from_host(module->host_path);
  if (!name) return name.error();
  return os2::copy_name(*name, cbName, pch);
}

// A non-zero ordinal wins over the name, as on OS/2.
APIRET APIENTRY DosQueryProcAddr(HMODULE hmod, ULONG ordinal, PCSZ pszName, PFN* ppfn) {
  if (!ppfn || (ordinal == 0 && (!pszName || !*pszName))) return ERROR_INVALID_PARAMETER;
  auto module = os2::module_for(hmod);
  if (!module) return ERROR_INVALID_HANDLE;
  std::optional<std::string> name = ordinal ? os2::name_of_ordinal(module->library, ordinal) : std::string(pszName);
  if (!name) return ERROR_INVALID_ORDINAL;
  void* symbol = ::dlsym(module->library, name->c_str());
  if (!symbol) return ERROR_PROC_NOT_FOUND;
  *ppfn = reinterpret_cast<PFN>(symbol);
  return NO_ERROR;
}

}  // extern "C"
