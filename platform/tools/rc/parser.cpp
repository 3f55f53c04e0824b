/*
 * Turns the token stream into checked values for the statement parsers. The accept functions take
 * a token only on a match, so a caller can try one alternative after another; the expect and value
 * functions throw ScriptError through fail() instead of returning a status. Numbers go through an
 * Evaluator over the same stream, which leaves the parser at the token after the expression.
 */
#include "tools/rc/parser.h"

#include <set>

namespace os2::rc {

bool Parser::accept_word(const char* word) {
  if (!peek().is_word(word)) return false;
  next();
  return true;
}

bool Parser::accept_punct(const char* punct) {
  if (!peek().is_punct(punct)) return false;
  next();
  return true;
}

void Parser::expect_punct(const char* punct) {
  if (!accept_punct(punct)) fail(peek(), std::string("expected '") + punct + "' but found " + describe(peek()));
}

void Parser::fail(const Token& at, const std::string& reason) { throw ScriptError(at.pos, reason); }

int64_t Parser::value() { return evaluator().expression(); }

StyleBits Parser::style() { return evaluator().style(); }

namespace {

// The first token is copied before value() consumes the expression, so a range error points at
// where the number starts. The check runs on 64 bits, ahead of the callers' narrowing casts: 65536
// is refused rather than wrapped to 0.
int64_t checked(Parser& p, int64_t low, int64_t high, const char* what) {
  Token at = p.peek();
  int64_t v = p.value();
  if (v < low || v > high)
    p.fail(at, std::string(what) + " " + std::to_string(v) + " is out of range " + std::to_string(low) + " to " +
                   std::to_string(high));
  return v;
}

}  // namespace

uint16_t Parser::resource_id(const char* what) { return static_cast<uint16_t>(checked(*this, 1, 65535, what)); }

uint16_t Parser::control_id(const char* what) { return static_cast<uint16_t>(checked(*this, -32768, 65535, what)); }

uint16_t Parser::word(const char* what) { return static_cast<uint16_t>(checked(*this, 0, 65535, what)); }

int16_t Parser::coordinate(const char* what) { return static_cast<int16_t>(checked(*this, -32768, 32767, what)); }

// Takes signed and unsigned spellings alike: -1 and 4294967295 both give 0xFFFFFFFF.
uint32_t Parser::long_value(const char* what) {
  return static_cast<uint32_t>(checked(*this, INT32_MIN, UINT32_MAX, what));
}

std::string Parser::string(const char* what) {
  Token token = next();
  if (token.kind != TokenKind::String) fail(token, std::string("expected ") + what + " in quotes but found " + describe(token));
  return token.text;
}

uint32_t Parser::symbol(const std::string& name, const Token& at) {
  if (m_symbols_for != m_defines.changes()) {
    m_symbols.clear();
    m_symbols_for = m_defines.changes();
  }
  if (auto known = m_symbols.find(name); known != m_symbols.end()) return known->second;
  if (!m_defines.find(name)) fail(at, name + " is not defined; name the header that defines it");
  std::vector<Token> expanded;
  m_defines.expand(Token{TokenKind::Identifier, name, 0, at.pos}, expanded);
  VectorTokenSource values(std::move(expanded), at.pos);
  int64_t v = Evaluator(values, m_defines, UnknownNames::Fail).expression();
  // The whole expansion must be one expression; a name defined as "1 2" leaves the 2 unread and
  // fails here.
  if (values.peek().kind != TokenKind::End) fail(at, name + " does not stand for a number");
  return m_symbols[name] = static_cast<uint32_t>(v);
}

// Call before appending: a list may reach the limit exactly, and the next item is refused.
void Parser::check_room(size_t length, const Token& at, const char* whole, const char* items) {
  if (length >= res::max_list_length)
    fail(at, std::string(whole) + " holds at most " + std::to_string(res::max_list_length) + " " + items);
}

void Parser::skip_memory_options() {
  static const std::set<std::string> options{"PRELOAD", "LOADONCALL", "FIXED", "MOVEABLE", "DISCARDABLE",
                                             "PURE",    "IMPURE",     "SEGALIGN"};
  while (peek().kind == TokenKind::Identifier && options.contains(peek().text)) next();
}

void Parser::begin_block() {
  if (!accept_word("BEGIN") && !accept_punct("{")) fail(peek(), "expected BEGIN but found " + describe(peek()));
}

// The closer need not match the opener, so BEGIN may end with "}".
bool Parser::end_of_block() {
  if (peek().kind == TokenKind::End) fail(peek(), "END is missing");
  return accept_word("END") || accept_punct("}");
}

// ICON and POINTER both add the Pointer type, so ICON 5 followed by POINTER 5 fails as "POINTER 5
// is defined twice".
void Compilation::add(res::ResourceType type, uint16_t id, std::vector<uint8_t> data, const Token& at) {
  if (!image.add(type, id, std::move(data)))
    parser.fail(at, at.text + " " + std::to_string(id) + " is defined twice");
}

}  // namespace os2::rc
