/*
 * Turns the text of one file into tokens, one for each call of next(). That call skips white space
 * and comments, then picks a reader by the first character left. The readers share the position in
 * the text, and skip_space() keeps the line count along with the flags for a new line and for
 * space before a token. Unclosed comments and strings throw at once, while a malformed number only
 * marks its token, so that it does harm only where it is used.
 */
#include "tools/rc/lexer.h"

#include <cctype>

namespace os2::rc {

// Words a token for error messages; the end of the file has no spelling of its own to quote.
std::string describe(const Token& token) {
  switch (token.kind) {
    case TokenKind::End:
      return "end of file";
    case TokenKind::String:
      return "string \"" + token.text + "\"";
    default:
      return "'" + token.text + "'";
  }
}

Lexer::Lexer(std::string file, std::string text) : m_file(std::move(file)), m_text(std::move(text)) {}

void Lexer::skip_space() {
  while (m_pos < m_text.size()) {
    char c = m_text[m_pos];
    if (c == '\n') {
      ++m_line;
      ++m_pos;
      // Stays set through further blanks and comments until next() has read a token, so an
      // indented token still counts as the first on its line.
      m_line_start = true;
    } else if (c == '\\' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '\n') {
      // Does not set m_line_start, so the tokens after the break still belong to the line before
      // it.
      m_pos += 2;  // a continued line is one line
      ++m_line;
    } else if (std::isspace(static_cast<unsigned char>(c))) {
      ++m_pos;
    } else if (m_text.compare(m_pos, 2, "//") == 0) {
      while (m_pos < m_text.size() && m_text[m_pos] != '\n') ++m_pos;
    } else if (m_text.compare(m_pos, 2, "/*") == 0) {
      // Taken before the search, so that the error points at the opening of the comment and not at
      // the end of the file.
      SourcePos start = here();
      size_t end = m_text.find("*/", m_pos + 2);
      if (end == std::string::npos) throw ScriptError(start, "comment is not closed");
      // Newlines inside a comment are counted to keep later positions right, but they do not start
      // a new line for the tokens that follow.
      for (size_t i = m_pos; i < end; ++i) m_line += m_text[i] == '\n';
      m_pos = end + 2;
    } else {
      return;
    }
    m_space = true;
  }
}

Token Lexer::next() {
  m_space = false;
  skip_space();
  Token token;
  // Both flags are copied now and stored after the reader has run, because the reader builds a
  // whole new token.
  bool line_start = m_line_start;
  bool space = m_space;
  if (m_pos >= m_text.size()) {
    token.pos = here();
    // The end counts as the start of a line, so a caller reading up to the next line start stops
    // here too. Further calls return the same kind of token again.
    token.line_start = true;
    return token;
  }
  char c = m_text[m_pos];
  if (std::isdigit(static_cast<unsigned char>(c))) {
    token = number();
  } else if (c == '"') {
    token = string_literal();
  } else if (c == '\'') {
    token = char_literal();
  } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
    size_t start = m_pos;
    while (m_pos < m_text.size() && (std::isalnum(static_cast<unsigned char>(m_text[m_pos])) || m_text[m_pos] == '_'))
      ++m_pos;
    token = {TokenKind::Identifier, m_text.substr(start, m_pos - start), 0, here()};
  } else {
    size_t length = 1;
    // Two-character operators are tried against the text before a single character is settled for,
    // so "<<" is one token and not two.
    for (const char* pair : {"<<", ">>", "&&", "||", "==", "!=", "<=", ">="})
      if (m_text.compare(m_pos, 2, pair) == 0) length = 2;
    token = {TokenKind::Punct, m_text.substr(m_pos, length), 0, here()};
    m_pos += length;
  }
  token.line_start = line_start;
  token.space_before = space;
  m_line_start = false;
  return token;
}

// Takes the whole spelling first, then drops the suffix and works out the base. "0x1FUL" becomes
// "0x1F", base 16, value 1 * 16 + 15 = 31. "08" is base 8 with a digit too large, and the '.' of
// "1.5f" is no digit, so both are marked bad.
Token Lexer::number() {
  size_t start = m_pos;
  // A C preprocessing number: headers may hold floats (1.5f), which only
  // fail when a script uses them.
  while (m_pos < m_text.size() &&
         (std::isalnum(static_cast<unsigned char>(m_text[m_pos])) || m_text[m_pos] == '.' || m_text[m_pos] == '_'))
    ++m_pos;
  std::string spelling = m_text.substr(start, m_pos - start);
  std::string digits = spelling;
  while (!digits.empty() && std::string("uUlL").find(digits.back()) != std::string::npos) digits.pop_back();
  int base = 10;
  size_t skip = 0;
  if (digits.size() > 2 && (digits[1] == 'x' || digits[1] == 'X') && digits[0] == '0') {
    base = 16;
    skip = 2;
  } else if (digits.size() > 1 && digits[0] == '0') {
    base = 8;
    skip = 1;
  }
  uint64_t value = 0;
  bool valid = skip < digits.size() || base == 10;
  for (size_t i = skip; i < digits.size() && valid; ++i) {
    int digit = std::isdigit(static_cast<unsigned char>(digits[i])) ? digits[i] - '0'
                : std::isxdigit(static_cast<unsigned char>(digits[i]))
                    ? std::tolower(static_cast<unsigned char>(digits[i])) - 'a' + 10
                    : 99;
    // The bound is tested before the multiplication, which keeps value below about 2^44 and so far
    // from wrapping in 64 bits.
    valid = digit < base && value <= (uint64_t{1} << 40);
    value = value * base + digit;
  }
  // The token keeps the full spelling, suffix included, for messages.
  Token token{TokenKind::Number, spelling, static_cast<int64_t>(value), here()};
  token.bad_number = !valid || digits.empty();
  return token;
}

// Starts just after the backslash and leaves the position after the escape. \x takes at most two
// hex digits, so "\x41B" is 'A' followed by 'B'.
char Lexer::escape() {
  if (m_pos >= m_text.size()) return 0;
  char c = m_text[m_pos++];
  switch (c) {
    case 'n':
      return '\n';
    case 't':
      return '\t';
    case 'r':
      return '\r';
    case '0':
      return '\0';
    case 'x': {
      int value = 0;
      for (int i = 0; i < 2 && m_pos < m_text.size() && std::isxdigit(static_cast<unsigned char>(m_text[m_pos])); ++i)
        value = value * 16 + std::stoi(std::string(1, m_text[m_pos++]), nullptr, 16);
      return static_cast<char>(value);
    }
    default:
      return c;  // \\ \" \' and any other character stand for themselves
  }
}

Token Lexer::string_literal() {
  SourcePos start = here();
  ++m_pos;
  std::string value;
  while (true) {
    if (m_pos >= m_text.size() || m_text[m_pos] == '\n') throw ScriptError(start, "string is not closed");
    char c = m_text[m_pos++];
    if (c == '"') break;
    value += c == '\\' ? escape() : c;
  }
  // The image stores a text's length in 16 bits.
  if (value.size() > 65535) throw ScriptError(start, "string is longer than 65535 bytes");
  return {TokenKind::String, value, 0, start};
}

// A lone apostrophe (as in "#error don't" of a header) is punctuation.
Token Lexer::char_literal() {
  SourcePos start = here();
  size_t open = m_pos++;
  char c = m_pos < m_text.size() ? m_text[m_pos++] : '\n';
  if (c == '\\') c = escape();
  if (c == '\n' || m_pos >= m_text.size() || m_text[m_pos] != '\'') {
    // Goes back to just after the apostrophe, so that the characters looked at are read again as
    // ordinary tokens.
    m_pos = open + 1;
    return {TokenKind::Punct, "'", 0, start};
  }
  ++m_pos;
  // A character is a number token, so it can stand in expressions: 'a' is 97. The cast keeps bytes
  // above 127 positive, so '\xff' is 255.
  return {TokenKind::Number, std::string(1, c), static_cast<unsigned char>(c), start};
}

}  // namespace os2::rc
