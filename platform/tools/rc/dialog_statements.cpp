// DLGTEMPLATE: a DIALOG frame with its controls, written with CONTROL or
// one of the shorthand statements. Every control is visible unless its
// style says NOT WS_VISIBLE; the shorthands add the usual styles of their
// control, which NOT can take away again (AUTORADIOBUTTON ... NOT
// WS_TABSTOP).
#include <array>

#include "res/dialog_codec.h"
#include "tools/rc/statements.h"

namespace os2::rc {
namespace {

// How a statement's first operand is read: Quoted takes a string or a number, IconId goes straight
// to a resource id, and None means that the statement starts with the window id.
enum class Text { Quoted, None, IconId };

// One row of the keyword table. Class and styles are kept as symbol names and looked up through
// the parser when a statement is read. A null class_symbol means that the script names the class
// itself, after the coordinates.
struct ControlStatement {
  const char* keyword;
  Text text;
  const char* class_symbol;
  std::vector<const char*> styles;
};

const std::array<ControlStatement, 16> control_statements{{
    {"PUSHBUTTON", Text::Quoted, "WC_BUTTON", {"BS_PUSHBUTTON", "WS_TABSTOP"}},
    {"DEFPUSHBUTTON", Text::Quoted, "WC_BUTTON", {"BS_PUSHBUTTON", "BS_DEFAULT", "WS_TABSTOP"}},
    {"CHECKBOX", Text::Quoted, "WC_BUTTON", {"BS_CHECKBOX", "WS_TABSTOP"}},
    {"AUTOCHECKBOX", Text::Quoted, "WC_BUTTON", {"BS_AUTOCHECKBOX", "WS_TABSTOP"}},
    {"RADIOBUTTON", Text::Quoted, "WC_BUTTON", {"BS_RADIOBUTTON", "WS_TABSTOP"}},
    {"AUTORADIOBUTTON", Text::Quoted, "WC_BUTTON", {"BS_AUTORADIOBUTTON", "WS_TABSTOP"}},
    {"GROUPBOX", Text::Quoted, "WC_STATIC", {"SS_GROUPBOX"}},
    {"LTEXT", Text::Quoted, "WC_STATIC", {"SS_TEXT", "DT_LEFT", "DT_TOP", "WS_GROUP"}},
    {"CTEXT", Text::Quoted, "WC_STATIC", {"SS_TEXT", "DT_CENTER", "DT_TOP", "WS_GROUP"}},
    {"RTEXT", Text::Quoted, "WC_STATIC", {"SS_TEXT", "DT_RIGHT", "DT_TOP", "WS_GROUP"}},
    {"ICON", Text::IconId, "WC_STATIC", {"SS_ICON"}},
    {"ENTRYFIELD", Text::Quoted, "WC_ENTRYFIELD", {"ES_LEFT", "WS_TABSTOP"}},
    {"LISTBOX", Text::None, "WC_LISTBOX", {"WS_TABSTOP"}},
    {"SPINBUTTON", Text::None, "WC_SPINBUTTON", {"WS_TABSTOP"}},
    {"NOTEBOOK", Text::None, "WC_NOTEBOOK", {"WS_TABSTOP"}},
    {"CONTROL", Text::Quoted, nullptr, {}},
}};

// WS_VISIBLE is not in this list, and parse_dialog does not add it as parse_control does, so a
// dialog that wants it has to name it in its style.
const std::vector<const char*> dialog_styles{"FS_DLGBORDER", "WS_CLIPSIBLINGS", "WS_SAVEBITS"};

uint32_t default_style(Parser& p, const std::vector<const char*>& names, const Token& at) {
  uint32_t style = 0;
  for (const char* name : names) style |= p.symbol(name, at);
  return style;
}

// Reads "id, x, y, cx, cy". Each coordinate is preceded by its comma, so the token after the
// height is left for the caller.
void parse_place(Parser& p, res::DialogItem& item) {
  item.id = p.control_id("window id");
  for (auto [field, what] : {std::pair{&item.x, "x"}, {&item.y, "y"}, {&item.cx, "width"}, {&item.cy, "height"}}) {
    p.comma();
    *field = p.coordinate(what);
  }
}

// CONTROL's text may be a number, which names a resource ("#1").
std::string resource_reference(uint16_t id) {
  // Built in two steps: "#" + std::to_string() trips a false -Wrestrict
  // of g++ 12 at -O2.
  std::string text(1, '#');
  text += std::to_string(id);
  return text;
}

std::string control_text(Parser& p, Text kind) {
  if (kind == Text::IconId) return resource_reference(p.resource_id("icon id"));
  if (p.peek().kind == TokenKind::String) return p.next().text;
  return resource_reference(p.word("control text"));
}

// Sets either the class name or the class atom, depending on whether the script gives a string or
// a number.
void parse_class(Parser& p, res::DialogItem& item) {
  if (p.peek().kind == TokenKind::String)
    item.class_name = p.next().text;
  else
    item.class_atom = p.long_value("window class");
}

// Reads "id, value, value ..." and joins the values into one run of bytes, needing at least one. A
// string adds its characters and a zero; a number adds four bytes, lowest first. So "AB",
// 0x00ff0000 becomes 41 42 00 00 00 ff 00.
res::PresParam parse_presparam(Parser& p) {
  // Kept so that the length error, found only after the values are read, points at the start of
  // the parameter.
  Token at = p.peek();
  res::PresParam pp;
  pp.id = p.long_value("presentation parameter");
  do {
    p.comma();
    if (p.peek().kind == TokenKind::String) {
      std::string text = p.next().text;
      pp.value.insert(pp.value.end(), text.begin(), text.end());
      pp.value.push_back(0);
    } else {
      uint32_t v = p.long_value("presentation parameter value");
      for (int i = 0; i < 4; ++i) pp.value.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
  } while (p.peek().is_punct(","));
  if (pp.value.size() > 65535) p.fail(at, "presentation parameter is longer than 65535 bytes");
  return pp;
}

res::DialogItem parse_item(Parser& p, int depth);

// What may follow a window's statement: its presentation parameters, then
// its own children between BEGIN and END. The layer reads windows nested
// at most res::max_dialog_depth below the frame; refusing deeper ones here
// also bounds this recursion.
void parse_tail(Parser& p, res::DialogItem& item, int depth) {
  while (p.peek().is_word("PRESPARAMS")) {
    // The p.next() among the arguments is what consumes the PRESPARAMS keyword; parse_presparam
    // expects to start at the id.
    p.check_room(item.pres_params.size(), p.next(), "a window", "presentation parameters");
    item.pres_params.push_back(parse_presparam(p));
  }
  // The block is optional, so a window without one simply has no children.
  if (!p.peek().is_word("BEGIN") && !p.peek().is_punct("{")) return;
  p.begin_block();
  while (!p.end_of_block()) {
    // The frame has depth 0 and a child one more than its parent. The test comes before the child
    // is read, so a window at the greatest depth may have an empty block but no child.
    if (depth >= res::max_dialog_depth)
      p.fail(p.peek(), "dialog windows nest at most " + std::to_string(res::max_dialog_depth) + " deep");
    // Only peeks, unlike the check for presentation parameters, because parse_item needs the
    // child's keyword.
    p.check_room(item.children.size(), p.peek(), "a window", "children");
    item.children.push_back(parse_item(p, depth + 1));
  }
}

res::DialogItem parse_dialog(Parser& p, const Token& keyword, int depth) {
  res::DialogItem item;
  item.class_atom = p.symbol("WC_FRAME", keyword);
  item.text = p.string("dialog title");
  p.comma();
  parse_place(p, item);
  item.style = default_style(p, dialog_styles, keyword);
  // Style and frame flags are told apart by position alone, so flags can only follow a style. NOT
  // terms act on the default styles here, while the flags start from 0.
  if (p.accept_punct(",")) item.style = p.style().over(item.style);
  if (p.accept_punct(",")) item.frame_flags = p.style().over(0);
  parse_tail(p, item, depth);
  return item;
}

// Reads the operands in the order text, place, class, style. The text is absent for rows marked
// None, and the class appears only for CONTROL, as in CONTROL "x", 5, 0, 0, 40, 12, class, style.
res::DialogItem parse_control(Parser& p, const Token& keyword, const ControlStatement& statement, int depth) {
  res::DialogItem item;
  if (statement.text != Text::None) {
    item.text = control_text(p, statement.text);
    p.comma();
  }
  parse_place(p, item);
  // The defaults are complete before the script's style is applied, so NOT can clear WS_VISIBLE as
  // well as the styles from the table.
  uint32_t style = p.symbol("WS_VISIBLE", keyword) | default_style(p, statement.styles, keyword);
  if (statement.class_symbol) {
    item.class_atom = p.symbol(statement.class_symbol, keyword);
  } else {
    p.comma();
    parse_class(p, item);
  }
  item.style = p.accept_punct(",") ? p.style().over(style) : style;
  parse_tail(p, item, depth);
  return item;
}

// Dispatches on the keyword. DIALOG is accepted at any depth, so a frame may also be the child of
// another window.
res::DialogItem parse_item(Parser& p, int depth) {
  Token keyword = p.next();
  if (keyword.is_word("DIALOG")) return parse_dialog(p, keyword, depth);
  for (const ControlStatement& statement : control_statements)
    if (keyword.is_word(statement.keyword)) return parse_control(p, keyword, statement, depth);
  p.fail(keyword, "expected a control statement but found " + describe(keyword));
}

}  // namespace

void parse_dialog_template(Compilation& c, const Token& keyword) {
  Parser& p = c.parser;
  uint16_t id = p.resource_id("dialog id");
  p.skip_memory_options();
  p.begin_block();
  // parse_item would take a control here too, so the keyword is checked first to make sure that
  // the outermost window is a DIALOG.
  if (!p.peek().is_word("DIALOG")) p.fail(p.peek(), "expected DIALOG but found " + describe(p.peek()));
  // Depth 0 marks the frame, from which parse_tail counts the nesting of its children.
  res::DialogTemplate dialog{parse_item(p, 0)};
  if (!p.end_of_block()) p.fail(p.peek(), "a dialog template holds one DIALOG; expected END");
  c.add(res::ResourceType::Dialog, id, res::encode_dialog(dialog), keyword);
}

}  // namespace os2::rc
