// Splits one file into tokens: C comments, strings with C escapes, numbers
// (decimal, hex, octal, character constants), identifiers and punctuation.
#pragma once

#include <string>

#include "tools/rc/token.h"

namespace os2::rc {

class Lexer {
 public:
  Lexer(std::string file, std::string text);

  Token next();
  const std::string& file() const { return m_file; }

 private:
  void skip_space();
  Token number();
  Token string_literal();
  Token char_literal();
  char escape();
  SourcePos here() const { return {m_file, m_line}; }

  std::string m_file;
  std::string m_text;
  size_t m_pos = 0;
  int m_line = 1;
  bool m_line_start = true;
  bool m_space = false;
};

}  // namespace os2::rc
