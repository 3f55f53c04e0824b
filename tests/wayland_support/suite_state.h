// What a compositor fixture keeps for its test suite: whether the first
// case tried to start the compositor, why the cases skip or fail, and the
// input devices that play the user.
#pragma once

#include <stdlib.h>

#include <memory>
#include <optional>
#include <string>

#include "virtual_input.h"

namespace wayland_test {

struct SuiteState {
  bool tried = false;
  std::optional<std::string> skip, error;
  std::unique_ptr<VirtualInput> input;

  // The compositor started: the devices on its seat, and WAYLAND_DISPLAY
  // naming it. False, with the error kept, when the devices fail.
  bool connect(const std::string& display) {
    std::string why;
    input = VirtualInput::open(display, &why);
    if (!input) {
      error = why;
      return false;
    }
    setenv("WAYLAND_DISPLAY", display.c_str(), 1);
    return true;
  }
  // The first case's start of the suite's compositor, tried once: skipped
  // when missing() names what is not installed, failed when it does not
  // start or its devices do not come.
  template <typename Server, typename Missing>
  void start_once(Server& server, Missing missing) {
    if (tried) return;
    tried = true;
    if ((skip = missing())) return;
    std::string why;
    if (!server.start(&why)) {
      error = why;
      return;
    }
    connect(server.wayland_display());
  }
  // After the suite, before the compositor stops: as new.
  void end() {
    input.reset();
    unsetenv("WAYLAND_DISPLAY");
  }
};

}  // namespace wayland_test
