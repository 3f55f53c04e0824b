// The parser's toolbox: token checks with "file:line: reason" errors, the
// value kinds of resource statements (ids, coordinates, styles, strings),
// BEGIN/END blocks, and the compilation state every statement adds to.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "res/image_writer.h"
#include "tools/rc/define_table.h"
#include "tools/rc/expression.h"
#include "tools/rc/token_stream.h"

namespace os2::rc {

class Parser {
 public:
  Parser(TokenStream& tokens, const DefineTable& defines) : m_tokens(tokens), m_defines(defines) {}

  const Token& peek(size_t ahead = 0) { return m_tokens.peek(ahead); }
  Token next() { return m_tokens.next(); }
  TokenStream& tokens() { return m_tokens; }

  bool accept_word(const char* word);
  bool accept_punct(const char* punct);
  void expect_punct(const char* punct);
  void comma() { expect_punct(","); }
  [[noreturn]] void fail(const Token& at, const std::string& reason);

  int64_t value();
  uint16_t resource_id(const char* what);  // 1..65535
  uint16_t control_id(const char* what);   // 16 bits; -1 is 0xFFFF
  uint16_t word(const char* what);         // 0..65535
  int16_t coordinate(const char* what);
  uint32_t long_value(const char* what);
  StyleBits style();
  std::string string(const char* what);
  // The value of a defined name the compiler itself relies on, such as a
  // statement's default style.
  uint32_t symbol(const std::string& name, const Token& at);

  // Memory options (PRELOAD, MOVEABLE...) mean nothing here; they are read
  // and dropped so old scripts compile.
  // Fails at `at` when a list of the image (`whole`'s `items`) already
  // holds `length`, as many as the image's 16-bit counts allow.
  void check_room(size_t length, const Token& at, const char* whole, const char* items);

  void skip_memory_options();
  void begin_block();
  // True at END (which it takes) or "}"; fails at the end of the file.
  bool end_of_block();

 private:
  Evaluator evaluator() { return Evaluator(m_tokens, m_defines, UnknownNames::Fail); }

  TokenStream& m_tokens;
  const DefineTable& m_defines;
  // symbol()'s values, worked out once per name while the table stays as
  // it is: every control and menu item asks for its default styles.
  std::map<std::string, uint32_t, std::less<>> m_symbols;
  uint64_t m_symbols_for = 0;
};

struct Compilation {
  Parser& parser;
  res::ImageWriter& image;
  std::vector<std::string> include_dirs;
  std::vector<std::string> dependencies;  // files read besides the scripts

  // Fails at `at` when this type and id were defined before.
  void add(res::ResourceType type, uint16_t id, std::vector<uint8_t> data, const Token& at);
};

}  // namespace os2::rc
