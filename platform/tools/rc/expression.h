// Integer expressions of scripts and #if lines: C's operators from | down
// to unary, numbers, defined names and casts such as (PCSZ)0xffff0003 as
// the headers spell their values. A style is a list of terms joined by |,
// where NOT before a term clears its bits instead of setting them. Errors
// (division by zero, overflow, nesting too deep) are ScriptErrors.
#pragma once

#include <cstdint>

#include "tools/rc/define_table.h"
#include "tools/rc/token_source.h"

namespace os2::rc {

enum class UnknownNames { Fail, AreZero };

// How deep operators and parentheses may nest in one expression; far more
// than any header or script needs.
inline constexpr int max_expression_depth = 256;

struct StyleBits {
  uint32_t set = 0;
  uint32_t clear = 0;

  uint32_t over(uint32_t defaults) const { return (defaults | set) & ~clear; }
};

class Evaluator {
 public:
  Evaluator(TokenSource& tokens, const DefineTable& defines, UnknownNames unknown)
      : m_tokens(tokens), m_defines(defines), m_unknown(unknown) {}

  int64_t expression() { return binary(0); }
  StyleBits style();

 private:
  int64_t binary(int level);
  int64_t unary();
  int64_t unary_operand();
  int64_t primary();
  bool at_cast();

  TokenSource& m_tokens;
  const DefineTable& m_defines;
  UnknownNames m_unknown;
  int m_depth = 0;
};

}  // namespace os2::rc
