/*
 * Evaluates integer expressions in 64-bit signed arithmetic while reading them, without building a
 * tree. expression() and style() enter binary(), which descends one row of the operator table per
 * call until unary() and primary() read an operand; a parenthesis starts again at the loosest row.
 * The methods share one token source and look ahead before consuming an operator, so a successful
 * evaluation stops at the first token that does not continue it. Failures leave as ScriptErrors
 * carrying a position in the script.
 */
#include "tools/rc/expression.h"

#include <array>
#include <string_view>

namespace os2::rc {
namespace {

// Binary operators from the loosest to the tightest binding.
const std::array<std::array<std::string_view, 4>, 10> levels = {{
    {"||", "", "", ""},
    {"&&", "", "", ""},
    {"|", "", "", ""},
    {"^", "", "", ""},
    {"&", "", "", ""},
    {"==", "!=", "", ""},
    {"<", ">", "<=", ">="},
    {"<<", ">>", "", ""},
    {"+", "-", "", ""},
    {"*", "/", "%", ""},
}};
// A style's terms are what binds tighter than '|'.
constexpr int style_term_level = 3;

// The kind is tested first so that a string whose text is "+" is not taken for an operator. The
// empty entries only pad the shorter rows.
bool is_operator_of(const Token& token, int level) {
  if (token.kind != TokenKind::Punct) return false;
  for (std::string_view op : levels[level])
    if (!op.empty() && token.text == op) return true;
  return false;
}

[[noreturn]] void overflow(const Token& op) {
  throw ScriptError(op.pos, "arithmetic overflow in '" + op.text + "'");
}

// The builtins return true when the result does not fit, so an overflowing +, - or * matches no
// later branch and ends at the call to overflow().
int64_t arithmetic(const Token& op, int64_t a, int64_t b) {
  const std::string& o = op.text;
  int64_t result = 0;
  if (o == "+" && !__builtin_add_overflow(a, b, &result)) return result;
  if (o == "-" && !__builtin_sub_overflow(a, b, &result)) return result;
  if (o == "*" && !__builtin_mul_overflow(a, b, &result)) return result;
  if (o == "/" || o == "%") {
    if (b == 0) throw ScriptError(op.pos, "division by zero");
    if (a == INT64_MIN && b == -1) overflow(op);  // the quotient does not fit
    return o == "/" ? a / b : a % b;
  }
  overflow(op);
}

int64_t apply(const Token& op, int64_t a, int64_t b) {
  const std::string& o = op.text;
  // Checked before the shifts below, since C++ leaves a shift of a 64-bit value by a negative
  // count or by 64 and more undefined.
  if ((o == "<<" || o == ">>") && (b < 0 || b > 63)) throw ScriptError(op.pos, "shift out of range");
  if (o == "||") return a || b;
  if (o == "&&") return a && b;
  if (o == "==") return a == b;
  if (o == "!=") return a != b;
  if (o == "<") return a < b;
  if (o == ">") return a > b;
  if (o == "<=") return a <= b;
  if (o == ">=") return a >= b;
  if (o == "|") return a | b;
  if (o == "^") return a ^ b;
  if (o == "&") return a & b;
  // Shifted as unsigned, so bits pushed out at the top are dropped and not reported as overflow: 1
  // << 63 gives INT64_MIN.
  if (o == "<<") return static_cast<int64_t>(static_cast<uint64_t>(a) << b);
  if (o == ">>") return a >> b;
  return arithmetic(op, a, b);
}

}  // namespace

// Gathers set and cleared bits apart, so that the caller can apply them to its defaults. With
// defaults 6, "1 | NOT 4" gives (6 | 1) & ~4 = 3. Clearing comes last, so a NOT wins over the same
// bit set by another term, whatever their order.
StyleBits Evaluator::style() {
  StyleBits bits;
  while (true) {
    bool negated = m_tokens.peek().is_word("NOT");
    if (negated) m_tokens.next();
    // Starting below the '|' row leaves each '|' to this loop, which needs it to see whether a NOT
    // follows. The cast keeps the low 32 bits.
    auto value = static_cast<uint32_t>(binary(style_term_level));
    (negated ? bits.clear : bits.set) |= value;
    if (!m_tokens.peek().is_punct("|")) return bits;
    m_tokens.next();
  }
}

// The right operand is read one row tighter and the loop folds from the left: 10 - 4 - 3 gives 6,
// then 3. In 2 + 3 * 4 the call for the right side returns 12 before the addition.
int64_t Evaluator::binary(int level) {
  if (level == static_cast<int>(levels.size())) return unary();
  int64_t value = binary(level + 1);
  while (is_operator_of(m_tokens.peek(), level)) {
    Token op = m_tokens.next();
    value = apply(op, value, binary(level + 1));
  }
  return value;
}

// Every nesting (a unary operator, a cast, a parenthesis) passes through
// here, so bounding the depth here bounds the recursion of the whole
// evaluator: a hostile script gets an error, not a stack overflow.
int64_t Evaluator::unary() {
  if (m_depth >= max_expression_depth)
    throw ScriptError(m_tokens.peek().pos, "expression is nested more than " + std::to_string(max_expression_depth) +
                                               " deep");
  ++m_depth;
  int64_t value = unary_operand();
  --m_depth;
  return value;
}

int64_t Evaluator::unary_operand() {
  const Token& token = m_tokens.peek();
  if (token.is_punct("-")) {
    Token minus = m_tokens.next();
    int64_t value = unary();
    // INT64_MIN has no positive counterpart in 64 bits, so negating it would overflow.
    if (value == INT64_MIN) overflow(minus);
    return -value;
  }
  if (token.is_punct("+")) return m_tokens.next(), unary();
  if (token.is_punct("~")) return m_tokens.next(), ~unary();
  if (token.is_punct("!")) return m_tokens.next(), unary() == 0 ? 1 : 0;
  if (at_cast()) {
    // Skips "(", the type name and ")". The type has no effect on the value, so (PCSZ)0xffff0003
    // gives 0xffff0003.
    for (int i = 0; i < 3; ++i) m_tokens.next();
    return unary();
  }
  return primary();
}

// "(TYPE)" before an operand, as in ((PCSZ)0xffff0003): TYPE is a name
// that is no macro (a typedef of the headers), so it can only be a cast.
bool Evaluator::at_cast() {
  if (!m_tokens.peek().is_punct("(") || m_tokens.peek(1).kind != TokenKind::Identifier ||
      !m_tokens.peek(2).is_punct(")"))
    return false;
  const Token& after = m_tokens.peek(3);
  // A '+' or '-' is not counted as the start of an operand, so "(NAME) - 1" stays a subtraction
  // and is not read as a cast of -1.
  bool operand = after.kind == TokenKind::Number || after.kind == TokenKind::Identifier || after.is_punct("(") ||
                 after.is_punct("~");
  return operand && !m_defines.find(m_tokens.peek(1).text);
}

int64_t Evaluator::primary() {
  Token token = m_tokens.next();
  if (token.kind == TokenKind::Number && token.bad_number)
    throw ScriptError(token.pos, "bad number '" + token.text + "'");
  if (token.kind == TokenKind::Number) return token.value;
  if (token.is_punct("(")) {
    int64_t value = expression();
    Token close = m_tokens.next();
    if (!close.is_punct(")")) throw ScriptError(close.pos, "expected ')' but found " + describe(close));
    return value;
  }
  if (token.kind == TokenKind::Identifier) {
    // With AreZero a name counts as 0 without being looked up. Otherwise a name that gets here is
    // an error in each case, and the lookup only picks the message.
    if (m_unknown == UnknownNames::AreZero) return 0;
    const Macro* macro = m_defines.find(token.text);
    if (macro && macro->takes_arguments)
      throw ScriptError(token.pos, token.text + " is a macro with arguments, which scripts cannot use");
    if (macro) throw ScriptError(token.pos, token.text + " does not stand for a number");
    throw ScriptError(token.pos, token.text + " is not defined");
  }
  throw ScriptError(token.pos, "expected a number but found " + describe(token));
}

}  // namespace os2::rc
