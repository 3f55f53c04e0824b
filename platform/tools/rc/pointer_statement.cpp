// ICON and POINTER: id [memory options] file. The file is a text pixmap,
// named in quotes or bare (quenvale.pix), found beside the script first.
#include "res/pointer_codec.h"
#include "tools/rc/statements.h"
#include "tools/rc/text_pixmap.h"

namespace os2::rc {
namespace {

// A bare file name arrives as several tokens with nothing between them.
std::string file_name(Parser& p) {
  Token first = p.next();
  if (first.kind == TokenKind::String) return first.text;
  if (first.kind == TokenKind::End || first.is_punct(",")) p.fail(first, "expected a file name");
  std::string name = first.text;
  while (!p.peek().line_start && !p.peek().space_before && p.peek().kind != TokenKind::End &&
         p.peek().kind != TokenKind::String)
    name += p.next().text;
  return name;
}

}  // namespace

void parse_pointer(Compilation& c, const Token& keyword) {
  Parser& p = c.parser;
  uint16_t id = p.resource_id("pointer id");
  p.skip_memory_options();
  Token at = p.peek();
  std::string name = file_name(p);
  TokenStream& tokens = p.tokens();
  auto path = resolve_include(name, at.pos.file, c.include_dirs, tokens.loader());
  if (!path) p.fail(at, "cannot find " + name);
  auto text = tokens.loader()(*path);
  c.dependencies.push_back(*path);
  c.add(res::ResourceType::Pointer, id, res::encode_pointer(decode_text_pixmap(*path, *text)), keyword);
}

}  // namespace os2::rc
