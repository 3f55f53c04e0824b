// MENU: MENUITEM "text", id [, style [, attribute]], MENUITEM SEPARATOR,
// and SUBMENU "text", id [, style [, attribute]] with its own block.
#include "res/menu_codec.h"
#include "tools/rc/statements.h"

namespace os2::rc {
namespace {

void parse_items(Parser& p, std::vector<res::MenuItem>& items, int depth);

void parse_text_item(Parser& p, res::MenuItem& item, uint32_t default_style) {
  item.text = p.string("menu text");
  p.comma();
  item.id = p.control_id("menu item id");
  item.style = default_style;
  if (p.accept_punct(",")) item.style = p.style().over(default_style);
  if (p.accept_punct(",")) item.attribute = p.style().over(0);
}

res::MenuItem parse_item(Parser& p, int depth) {
  Token keyword = p.next();
  res::MenuItem item;
  if (keyword.is_word("MENUITEM") && p.accept_word("SEPARATOR")) {
    item.kind = res::MenuItemKind::Separator;
    item.style = p.symbol("MIS_SEPARATOR", keyword);
  } else if (keyword.is_word("MENUITEM")) {
    parse_text_item(p, item, p.symbol("MIS_TEXT", keyword));
  } else if (keyword.is_word("SUBMENU")) {
    item.kind = res::MenuItemKind::Submenu;
    parse_text_item(p, item, p.symbol("MIS_TEXT", keyword) | p.symbol("MIS_SUBMENU", keyword));
    parse_items(p, item.items, depth + 1);
  } else {
    p.fail(keyword, "expected MENUITEM or SUBMENU but found " + describe(keyword));
  }
  return item;
}

// The layer reads items nested at most res::max_menu_depth lists deep;
// refusing deeper ones here also bounds this recursion.
void parse_items(Parser& p, std::vector<res::MenuItem>& items, int depth) {
  p.begin_block();
  while (!p.end_of_block()) {
    if (depth >= res::max_menu_depth)
      p.fail(p.peek(), "submenus nest at most " + std::to_string(res::max_menu_depth - 1) + " deep");
    p.check_room(items.size(), p.peek(), "a menu", "items");
    items.push_back(parse_item(p, depth));
  }
}

}  // namespace

void parse_menu(Compilation& c, const Token& keyword) {
  Parser& p = c.parser;
  uint16_t id = p.resource_id("menu id");
  p.skip_memory_options();
  res::MenuTemplate menu;
  parse_items(p, menu.items, 0);
  c.add(res::ResourceType::Menu, id, res::encode_menu(menu), keyword);
}

}  // namespace os2::rc
