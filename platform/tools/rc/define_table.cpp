#include "tools/rc/define_table.h"

#include <algorithm>

namespace os2::rc {
namespace {

bool same_body(const Macro& a, const Macro& b) {
  return a.takes_arguments == b.takes_arguments &&
         std::equal(a.body.begin(), a.body.end(), b.body.begin(), b.body.end(),
                    [](const Token& x, const Token& y) { return x.kind == y.kind && x.text == y.text; });
}

}  // namespace

void DefineTable::define(const std::string& name, Macro macro) {
  auto it = m_macros.find(name);
  if (it != m_macros.end() && !same_body(it->second, macro))
    throw ScriptError(macro.pos, name + " is already defined differently at " + it->second.pos.file + ":" +
                                     std::to_string(it->second.pos.line));
  m_macros[name] = std::move(macro);
  ++m_changes;
}

const Macro* DefineTable::find(const std::string& name) const {
  auto it = m_macros.find(name);
  return it == m_macros.end() ? nullptr : &it->second;
}

void DefineTable::expand(const Token& token, std::vector<Token>& out) const {
  std::set<std::string> active;
  size_t steps = 0;
  expand(token, active, out, steps);
}

// A chain of names each standing for the next recurses once per name, and
// names that each stand for two of the next double the work per name:
// both are bounded, so a hostile script gets an error instead of a stack
// overflow or an expansion without end.
void DefineTable::expand(const Token& token, std::set<std::string>& active, std::vector<Token>& out,
                         size_t& steps) const {
  if (++steps > max_expansion_steps)
    throw ScriptError(token.pos, "a name expands to more than " + std::to_string(max_expansion_steps) + " tokens");
  const Macro* macro = token.kind == TokenKind::Identifier ? find(token.text) : nullptr;
  if (!macro || macro->takes_arguments || active.contains(token.text)) {
    out.push_back(token);
    return;
  }
  if (active.size() >= max_expansion_depth)
    throw ScriptError(token.pos, "names stand for names more than " + std::to_string(max_expansion_depth) + " deep");
  active.insert(token.text);
  for (Token piece : macro->body) {
    piece.pos = token.pos;  // errors point at the use, not the header
    piece.line_start = false;
    piece.space_before = true;
    expand(piece, active, out, steps);
  }
  active.erase(token.text);
}

}  // namespace os2::rc
