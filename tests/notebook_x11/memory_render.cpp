// Renders QUENVALE's notebook on the memory desktop, as the notebook test
// on X starts it (a fresh profile, a 1280x800 screen, the frame active),
// and writes the frame's pixels to the file named by argv[1]: a line
// "width height", then the 0x00RRGGBB words top row first. The test runs
// it as a child, since a process has one desktop.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <filesystem>

#include "desktop/memory_desktop.h"
#include "engine_state.h"
#include "pm/test_support.h"
#include "pm/window_manager.h"
#include "profile_path.h"
#include "program_folder.h"
#include "startup.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s PIXELS-FILE\n", argv[0]);
    return 2;
  }
  setenv("OS2_DESKTOP", "memory", 1);
  auto root = notebook_test::use_fresh_program_folder();
  if (!root) return 1;
  os2::desktop::MemoryDesktop* memory = os2::desktop::memory_desktop();
  if (!memory) return 1;
  memory->set_screen_size(1280, 800);
  int status = 1;
  if (QuenvaleStart()) {
    WinSetActiveWindow(HWND_DESKTOP, FrameWindow);
    os2::pm::test::pump_until_idle();
    auto pixels = memory->surface_pixels(os2::pm::wm().find_ours(FrameWindow)->desktop_id);
    if (FILE* out = pixels ? fopen(argv[1], "wb") : nullptr) {
      fprintf(out, "%d %d\n", pixels->width(), pixels->height());
      size_t count = pixels->pixels().size();
      status = fwrite(pixels->pixels().data(), sizeof(os2::gpi::Rgb), count, out) == count ? 0 : 1;
      status |= fclose(out) != 0;
    }
  }
  QuenvaleStop();
  std::error_code ignored;
  std::filesystem::remove_all(*root, ignored);
  return status;
}
