// The #define names a script sees: from the layer's headers named on the
// command line, from headers the script includes, and from the script
// itself. Object-like macros only take part in scripts; macros with
// arguments are remembered so that using one gives a clear error.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/rc/token.h"

namespace os2::rc {

struct Macro {
  std::vector<Token> body;
  bool takes_arguments = false;
  SourcePos pos;
};

// Bounds of one expansion: how deep names may stand for names, and how
// many names and tokens one use may pass through.
inline constexpr size_t max_expansion_depth = 256;
inline constexpr size_t max_expansion_steps = 65536;

class DefineTable {
 public:
  // Throws when the name is already defined differently.
  void define(const std::string& name, Macro macro);
  void undefine(const std::string& name) {
    m_macros.erase(name);
    ++m_changes;
  }
  const Macro* find(const std::string& name) const;
  // Appends the token, or what it stands for with every macro inside
  // expanded in turn; the tokens take the position of the use. Throws when
  // an expansion passes the bounds above.
  void expand(const Token& token, std::vector<Token>& out) const;
  // Counts every define and undefine, so that values worked out from the
  // table can be kept until it changes.
  uint64_t changes() const { return m_changes; }

 private:
  void expand(const Token& token, std::set<std::string>& active, std::vector<Token>& out, size_t& steps) const;

  std::map<std::string, Macro> m_macros;
  uint64_t m_changes = 0;
};

}  // namespace os2::rc
