/*
 * Turns nested source files into one queue of macro-expanded tokens. peek() calls pull() until
 * m_ahead holds enough; pull() takes one token from the file on top of m_files and expands it into
 * the queue, drops it, or hands a line that starts with # to directive(). An #include pushes a
 * file onto that stack, so its tokens come before the rest of the including file, and reaching its
 * end pops it. Each file keeps its own #if stack, while the define table is shared by all of them.
 */
#include "tools/rc/token_stream.h"

#include "tools/rc/expression.h"

namespace os2::rc {
namespace {

// The test is case-sensitive: "ids.H" is read as a header, "IDS.HPP" as a script.
bool is_header_name(const std::string& path) {
  for (const char* suffix : {".h", ".hpp", ".hh", ".H"})
    if (path.size() > std::string(suffix).size() && path.ends_with(suffix)) return true;
  return false;
}

// The file name of #include "x" or #include <x>, and whether it was <x>.
std::pair<std::string, bool> include_name(const std::vector<Token>& line, const Token& at) {
  if (line.size() == 1 && line[0].kind == TokenKind::String) return {line[0].text, false};
  if (line.size() >= 3 && line.front().is_punct("<") && line.back().is_punct(">")) {
    std::string name;
    for (size_t i = 1; i + 1 < line.size(); ++i) name += line[i].text;
    return {name, true};
  }
  throw ScriptError(at.pos, "#include needs a file name in quotes");
}

}  // namespace

TokenStream::TokenStream(DefineTable& defines, SourceLoader loader, std::vector<std::string> include_dirs)
    : m_defines(defines), m_loader(std::move(loader)), m_include_dirs(std::move(include_dirs)) {}

void TokenStream::push_file(const std::string& path, FileMode mode, const SourcePos& from) {
  if (!m_included.insert(path).second) return;  // every file is read once
  auto text = m_loader(path);
  if (!text) throw ScriptError(from, "cannot read " + path);
  m_files_read.push_back(path);
  // This can move the entries of m_files, so an OpenFile& taken before an #include must not be
  // used after it; pull() returns straight after directive() for that reason.
  m_files.push_back({std::make_unique<Lexer>(path, std::move(*text)), mode, {}, {}});
}

void TokenStream::read_header(const std::string& path) {
  // The header and whatever it includes are done when the stack is back at this depth. A header
  // read before pushes nothing, so the loop does not run.
  size_t depth = m_files.size();
  push_file(path, FileMode::Header, {path, 0});
  while (m_files.size() > depth) pull();
}

const Token& TokenStream::peek(size_t ahead) {
  // One pull may yield no token at all, as for a directive or skipped text, hence the loop.
  while (m_ahead.size() <= ahead) {
    if (m_files.empty()) {
      Token end;
      end.pos = m_last_pos;
      m_ahead.push_back(end);
    } else {
      pull();
    }
  }
  return m_ahead[ahead];
}

Token TokenStream::next() {
  Token token = peek();
  // End stays in the queue, so each further call returns it again.
  if (token.kind != TokenKind::End) m_ahead.pop_front();
  m_last_pos = token.pos;
  return token;
}

Token TokenStream::lex(OpenFile& file) {
  if (file.pending.empty()) return file.lexer->next();
  Token token = std::move(file.pending.front());
  file.pending.pop_front();
  return token;
}

std::vector<Token> TokenStream::rest_of_line(OpenFile& file) {
  std::vector<Token> line;
  while (true) {
    Token token = lex(file);
    // Only the first token of the next line shows that this one is over. It goes back to pending,
    // which lex() empties first, so pending never holds more than one token.
    if (token.line_start || token.kind == TokenKind::End) {
      file.pending.push_back(std::move(token));
      return line;
    }
    line.push_back(std::move(token));
  }
}

bool TokenStream::taking(const OpenFile& file) const {
  // The innermost condition is enough, because its taking flag is already false when an outer
  // block is skipped.
  return file.conditions.empty() || file.conditions.back().taking;
}

// Reads on until at least one token is ready or a file ends.
void TokenStream::pull() {
  OpenFile& file = m_files.back();
  Token token = lex(file);
  if (token.kind == TokenKind::End) {
    // Conditions belong to one file: an #if cannot be closed by an #endif in the file that
    // included it.
    if (!file.conditions.empty()) throw ScriptError(file.conditions.back().pos, "#if without #endif");
    m_last_pos = token.pos;
    m_files.pop_back();
    return;
  }
  // Directives come before the taking() test, because a skipped block must still find its own
  // #else and #endif.
  if (token.is_punct("#") && token.line_start) return directive(file, token);
  if (!taking(file) || file.mode == FileMode::Header) return;
  std::vector<Token> out;
  m_defines.expand(token, out);
  m_ahead.insert(m_ahead.end(), out.begin(), out.end());
}

void TokenStream::directive(OpenFile& file, const Token& hash) {
  std::vector<Token> line = rest_of_line(file);
  if (line.empty()) return;  // a lone # is allowed by C
  std::string name = line.front().text;
  line.erase(line.begin());
  static const std::set<std::string> conditionals{"if", "ifdef", "ifndef", "elif", "else", "endif"};
  if (conditionals.contains(name)) return condition(file, name, line, hash);
  // Inside a skipped block even #error and unknown directives pass without an exception.
  if (!taking(file)) return;
  if (name == "define") return define(line, hash);
  if (name == "undef") {
    if (line.size() != 1 || line[0].kind != TokenKind::Identifier) throw ScriptError(hash.pos, "#undef needs a name");
    return m_defines.undefine(line[0].text);
  }
  if (name == "include") return include(line, hash);
  if (name == "pragma") return;
  if (name == "error") throw ScriptError(hash.pos, "#error");
  throw ScriptError(hash.pos, "unknown directive #" + name);
}

void TokenStream::define(const std::vector<Token>& line, const Token& at) {
  if (line.empty() || line[0].kind != TokenKind::Identifier) throw ScriptError(at.pos, "#define needs a name");
  Macro macro;
  macro.pos = line[0].pos;
  // The space decides, as in C: F(x) takes arguments and its body is left empty here, while F (1)
  // is a plain macro with the body (1).
  macro.takes_arguments = line.size() > 1 && line[1].is_punct("(") && !line[1].space_before;
  if (!macro.takes_arguments) macro.body.assign(line.begin() + 1, line.end());
  m_defines.define(line[0].text, std::move(macro));
}

void TokenStream::include(const std::vector<Token>& line, const Token& at) {
  auto [name, system] = include_name(line, at);
  std::string from = m_files.back().lexer->file();
  auto path = resolve_include(name, system ? std::string() : from, m_include_dirs, m_loader);
  if (!path) {
    if (system) return;  // <stddef.h> and the like: no defines we need
    throw ScriptError(at.pos, "cannot find " + name);
  }
  push_file(*path, is_header_name(*path) ? FileMode::Header : FileMode::Script, at.pos);
}

void TokenStream::condition(OpenFile& file, const std::string& name, const std::vector<Token>& line,
                            const Token& at) {
  if (name == "if" || name == "ifdef" || name == "ifndef") {
    bool parent = taking(file);
    bool value = false;
    // The expression is evaluated only where the outer block is taken, so a malformed #if in
    // skipped text does not throw.
    if (parent && name == "if") value = evaluate_if(line, at);
    if (parent && name != "if") {
      if (line.size() != 1 || line[0].kind != TokenKind::Identifier)
        throw ScriptError(at.pos, "#" + name + " needs one name");
      // For #ifndef the right side is false, so an undefined name gives false == false, and the
      // block is taken.
      value = (m_defines.find(line[0].text) != nullptr) == (name == "ifdef");
    }
    // An entry is pushed even in skipped text, so that nested #endif lines pair up correctly.
    file.conditions.push_back({parent, parent && value, value, false, at.pos});
    return;
  }
  if (file.conditions.empty()) throw ScriptError(at.pos, "#" + name + " without #if");
  Condition& c = file.conditions.back();
  if (name == "endif") return file.conditions.pop_back();
  if (c.seen_else) throw ScriptError(at.pos, "#" + name + " after #else");
  bool value = name == "else" || (c.parent_taking && !c.taken_any && evaluate_if(line, at));
  c.seen_else = name == "else";
  // At most one branch is taken. For #if 0, #elif 1, #else: the #elif sets taking and taken_any,
  // then the #else has value true but finds taken_any set and is skipped.
  c.taking = c.parent_taking && !c.taken_any && value;
  c.taken_any = c.taken_any || c.taking;
}

// #if: defined(X), __has_include("x") and integer expressions; names that
// are not defined count as 0, as in C.
bool TokenStream::evaluate_if(const std::vector<Token>& line, const Token& at) {
  std::vector<Token> resolved;
  for (size_t i = 0; i < line.size(); ++i) {
    // These words are handled before expansion, since expanding X in defined(X) would lose the
    // name being asked about.
    bool is_defined = line[i].is_word("defined");
    bool is_has_include = line[i].is_word("__has_include");
    if (!is_defined && !is_has_include) {
      m_defines.expand(line[i], resolved);
      continue;
    }
    bool paren = i + 1 < line.size() && line[i + 1].is_punct("(");
    size_t start = i + 1 + paren;
    // For defined ( X ) at i = 0, start is 2 and end stops at 3, the closing parenthesis. For
    // defined X, start is 1 and end is 2, so just one token is taken.
    size_t end = start;
    while (end < line.size() && !(paren ? line[end].is_punct(")") : end > start)) ++end;
    if (start >= line.size()) throw ScriptError(at.pos, "bad #if");
    std::vector<Token> inside(line.begin() + start, line.begin() + std::min(end, line.size()));
    bool value = false;
    if (is_defined) {
      value = !inside.empty() && m_defines.find(inside[0].text) != nullptr;
    } else {
      auto [name, system] = include_name(inside, at);
      std::string from = system ? std::string() : m_files.back().lexer->file();
      value = resolve_include(name, from, m_include_dirs, m_loader).has_value();
    }
    // The copy keeps the word's position and becomes the number 1 or 0, which the evaluator reads
    // like any other.
    Token number = line[i];
    number.kind = TokenKind::Number;
    number.value = value;
    resolved.push_back(number);
    // The loop's ++i then moves on to the first token after the operand.
    i = paren ? end : end - 1;
  }
  VectorTokenSource source(std::move(resolved), at.pos);
  Evaluator evaluator(source, m_defines, UnknownNames::AreZero);
  int64_t value = evaluator.expression();
  // A complete expression must use up the line: #if 1 2 stops after the 1 and is refused.
  if (source.peek().kind != TokenKind::End) throw ScriptError(at.pos, "bad #if");
  return value != 0;
}

}  // namespace os2::rc
