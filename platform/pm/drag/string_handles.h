// String handles (HSTR) of direct manipulation: the names, types and
// rendering strings that drag items carry. One process-wide table; a
// deleted or foreign handle is rejected.
#pragma once

#include <optional>
#include <string>

#include "os2/base.h"

namespace os2::pm::drag {

HSTR add_string(std::string text);
std::optional<std::string> string_of(HSTR hstr);
bool delete_string(HSTR hstr);

}  // namespace os2::pm::drag
