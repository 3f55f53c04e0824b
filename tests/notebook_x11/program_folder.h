// What the notebook tests on a display (X11, Wayland), their benchmarks
// and the memory rendering they compare with share: Quenvale set up in a
// fresh temporary folder, and the memory desktop's rendering of its
// notebook, made in a child process (a process has one desktop).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace notebook_test {

// Makes a fresh folder with a system folder in it, points OS2_SYSTEM
// there and makes it QUENVALE's program folder (its profile beside it).
// Gives the folder; nothing when it could not be made.
std::optional<std::filesystem::path> use_fresh_program_folder();

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, top row first
};

// The notebook as the memory desktop renders it (memory_render.cpp, the
// program `renderer`), through the file `scratch`.
std::optional<Picture> memory_rendering(const char* renderer, const std::filesystem::path& scratch);

}  // namespace notebook_test
