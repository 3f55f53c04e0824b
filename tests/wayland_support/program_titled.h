// Another program's window as a desktop lists it, found by its title, for
// tests that watch a compositor's windows through a desktop of their own.
#pragma once

#include <optional>
#include <string>

#include "desktop/desktop.h"

namespace wayland_test {

inline std::optional<os2::desktop::ForeignProgram> program_titled(const os2::desktop::Desktop& desktop,
                                                                  const std::string& title) {
  for (const os2::desktop::ForeignProgram& p : desktop.foreign_programs())
    if (p.title == title) return p;
  return std::nullopt;
}

}  // namespace wayland_test
