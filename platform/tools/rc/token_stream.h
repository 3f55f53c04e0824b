// The preprocessor: reads a script and the files it includes, obeys
// #define, #undef, #include, #if/#ifdef/#ifndef/#elif/#else/#endif, and
// hands the parser the script's tokens with macros expanded. A header
// (.h) contributes only its #define lines; its C declarations are skipped,
// so a program's header of ids serves both the program and its script.
#pragma once

#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tools/rc/define_table.h"
#include "tools/rc/lexer.h"
#include "tools/rc/source_loader.h"
#include "tools/rc/token_source.h"

namespace os2::rc {

enum class FileMode { Script, Header };

class TokenStream : public TokenSource {
 public:
  TokenStream(DefineTable& defines, SourceLoader loader, std::vector<std::string> include_dirs);

  // Throws when the file cannot be read.
  void push_file(const std::string& path, FileMode mode, const SourcePos& from);
  // Reads a whole header now, for its #define lines.
  void read_header(const std::string& path);

  const Token& peek(size_t ahead = 0) override;
  Token next() override;

  // Every file read, for the build's dependency list.
  const std::vector<std::string>& files_read() const { return m_files_read; }
  const SourceLoader& loader() const { return m_loader; }

 private:
  struct Condition {
    bool parent_taking;
    bool taking;
    bool taken_any;
    bool seen_else;
    SourcePos pos;
  };
  struct OpenFile {
    std::unique_ptr<Lexer> lexer;
    FileMode mode;
    std::vector<Condition> conditions;
    std::deque<Token> pending;
  };

  void pull();
  Token lex(OpenFile& file);
  std::vector<Token> rest_of_line(OpenFile& file);
  bool taking(const OpenFile& file) const;
  void directive(OpenFile& file, const Token& hash);
  void define(const std::vector<Token>& line, const Token& at);
  void include(const std::vector<Token>& line, const Token& at);
  void condition(OpenFile& file, const std::string& name, const std::vector<Token>& line, const Token& at);
  bool evaluate_if(const std::vector<Token>& line, const Token& at);

  DefineTable& m_defines;
  SourceLoader m_loader;
  std::vector<std::string> m_include_dirs;
  std::vector<OpenFile> m_files;
  std::set<std::string> m_included;
  std::vector<std::string> m_files_read;
  std::deque<Token> m_ahead;
  SourcePos m_last_pos;
};

}  // namespace os2::rc
