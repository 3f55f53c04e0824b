// The tokens of resource scripts and of the headers they read.
#pragma once

#include <cstdint>
#include <string>

#include "tools/rc/script_error.h"

namespace os2::rc {

enum class TokenKind { End, Number, String, Identifier, Punct };

struct Token {
  TokenKind kind = TokenKind::End;
  std::string text;   // the spelling; for a string, its value
  int64_t value = 0;  // for a number
  SourcePos pos;
  bool line_start = false;    // first token of its line
  bool space_before = false;  // separated from the previous token
  bool bad_number = false;    // a number that is no integer (12x, 1.5f)

  bool is(TokenKind k, const char* t) const { return kind == k && text == t; }
  bool is_punct(const char* t) const { return is(TokenKind::Punct, t); }
  bool is_word(const char* t) const { return is(TokenKind::Identifier, t); }
};

// How a token is named in an error message.
std::string describe(const Token& token);

}  // namespace os2::rc
