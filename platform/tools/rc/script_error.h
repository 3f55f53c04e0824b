// Where a script problem was found, and the one error type the compilers
// throw inside themselves; their public entry points catch it and report
// "file:line: reason".
#pragma once

#include <stdexcept>
#include <string>

namespace os2::rc {

struct SourcePos {
  std::string file;
  int line = 0;
};

class ScriptError : public std::runtime_error {
 public:
  ScriptError(const SourcePos& pos, const std::string& reason)
      : std::runtime_error(pos.file + ":" + std::to_string(pos.line) + ": " + reason) {}
};

}  // namespace os2::rc
