// Keeps C++ exceptions inside the layer: every Dos entry point of this
// folder runs its body through guarded(), which turns an escaping
// exception (in practice only an allocation failure) into a return code.
#pragma once

#include "os2/base.h"

namespace os2::ipc {

template <typename F>
APIRET guarded(APIRET on_exception, F&& call) noexcept {
  try {
    return call();
  } catch (...) {
    return on_exception;
  }
}

}  // namespace os2::ipc
