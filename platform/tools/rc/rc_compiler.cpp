/*
 * Compiles a script by reading the headers, then handing each statement to the parser its keyword
 * selects, until the tokens run out. The statements share one Compilation, which collects the
 * resources and the extra files read; the image is built after the last statement.
 */
#include "tools/rc/rc_compiler.h"

#include <array>

#include "tools/rc/statements.h"

namespace os2::rc {
namespace {

struct Statement {
  const char* keyword;
  void (*parse)(Compilation&, const Token&);
};

const std::array<Statement, 7> statements{{
    {"DLGTEMPLATE", parse_dialog_template},
    {"MENU", parse_menu},
    {"ACCELTABLE", parse_accel_table},
    {"HELPTABLE", parse_help_table},
    {"HELPSUBTABLE", parse_help_subtable},
    {"ICON", parse_pointer},
    {"POINTER", parse_pointer},
}};

// The keyword is passed on as well as consumed, because the statement parsers use it to place and
// word their errors.
void parse_statement(Compilation& c) {
  Token keyword = c.parser.next();
  for (const Statement& statement : statements)
    if (keyword.is_word(statement.keyword)) return statement.parse(c, keyword);
  c.parser.fail(keyword, "expected a resource statement but found " + describe(keyword));
}

RcOutput compile(const std::string& script, const RcOptions& options) {
  DefineTable defines;
  TokenStream tokens(defines, options.loader, options.include_dirs);
  for (const std::string& header : options.headers) tokens.read_header(header);
  tokens.push_file(script, FileMode::Script, {script, 0});
  Parser parser(tokens, defines);
  res::ImageWriter image;
  Compilation compilation{parser, image, options.include_dirs, {}};
  while (parser.peek().kind != TokenKind::End) parse_statement(compilation);

  RcOutput out{image.build(), tokens.files_read()};
  // Pixmap files are read through the loader directly and recorded by the statement, so they are
  // added to the files the token stream lists.
  out.dependencies.insert(out.dependencies.end(), compilation.dependencies.begin(), compilation.dependencies.end());
  return out;
}

}  // namespace

res::Result<RcOutput> compile_resource_script(const std::string& script, const RcOptions& options) {
  // Only script errors become a result; other exceptions pass through to the caller.
  try {
    return compile(script, options);
  } catch (const ScriptError& e) {
    return res::Error{e.what()};
  }
}

}  // namespace os2::rc
