// The modules (shared libraries and the executable) a process has loaded,
// by HMODULE. Loading the same library again yields the same handle with
// one more reference; the library is unloaded when the last reference is
// freed. The executable's handle is never freed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "dos/result.h"
#include "os2/base.h"

namespace os2 {

struct Module {
  std::filesystem::path host_path;  // the file it was loaded from
  void* library = nullptr;          // what dlopen returned
  uint32_t references = 0;          // DosLoadModule calls not yet freed
  bool executable = false;
};

// The executable, named as it was started (see started_executable in
// module_table.cpp); executable_file() is the file itself, links resolved.
HMODULE executable_module();
std::filesystem::path executable_file();
// dlopen's message when the file is not a loadable library goes to `why`.
DosResult<HMODULE> load_module_file(const std::filesystem::path& host_path, std::string* why = nullptr);
DosStatus free_module(HMODULE hmod);
std::shared_ptr<Module> module_for(HMODULE hmod);

// A module already in the process (loaded by us or linked at start) whose
// file matches `name`: a module name ("VINTREL") or a file name.
std::optional<HMODULE> find_loaded_module(std::string_view name);

// Whether a library file name stands for the module `name`: equal without
// regard to case, with or without the host suffix ".so", an optional "lib"
// in front, and an OS/2 ".DLL" suffix on the name ignored.
bool module_file_matches(std::string_view file_name, std::string_view name);

}  // namespace os2
