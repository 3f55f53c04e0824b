/*
 * Turns help source text into a HelpDocument in a single forward pass. parse() calls step() until
 * the text ends or :euserdoc. is met; step() looks at the character at m_pos and passes tags to
 * handle(), symbols to symbol() and words to plain_text(), which feed the PanelBuilder. Open
 * lists, highlights and the open link are kept with their lines, so a missing end tag can be
 * reported where the span began. Link targets are checked after the pass, once the panels are
 * known. A mistake in the source throws ScriptError and ends the parse.
 */
#include "tools/hc/ipf_parser.h"

#include <cctype>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "help/help_library.h"
#include "tools/hc/panel_builder.h"
#include "tools/rc/script_error.h"

namespace os2::help {
namespace {

using rc::ScriptError;
using rc::SourcePos;

// Keys must be lower case, because both lookups lower the name first.
const std::map<std::string, std::string> symbols{
    {"amp", "&"},  {"colon", ":"}, {"period", "."}, {"per", "."}, {"semi", ";"},   {"comma", ","},
    {"apos", "'"}, {"quot", "\""}, {"lt", "<"},     {"gt", ">"},  {"dash", "-"},   {"bullet", "\u2022"},
};

struct Tag {
  std::string name;  // lower case
  std::map<std::string, std::string> attributes;  // keys lower case
  int line;
};

// The largest depth that list_depth() can cast to uint8_t without wrapping.
constexpr size_t max_list_depth = 255;

struct ListFrame {
  std::string kind;  // "ul", "ol" or "sl"
  // Counted per list, so a nested list starts at 1 and the outer one then goes on from its own
  // number.
  uint16_t count = 0;
  int line;
};

// Carries the line of the :link. tag, because a missing target is found only after the whole
// source has been read.
struct PendingLink {
  Link link;
  int line;
};

// Without the cast, a byte above 127 could reach isalnum as a negative value, which is undefined.
bool is_name_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// ".*" lines are comments; they become empty so line numbers stay true.
std::string without_comments(const std::string& text) {
  std::string out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    // The ".*" must be the first thing on the line; after a blank it is ordinary text.
    if (text.compare(start, 2, ".*") != 0) out.append(text, start, end - start);
    if (end < text.size()) out += '\n';
    start = end + 1;
  }
  return out;
}

class IpfParser {
 public:
  IpfParser(std::string file, const std::string& text) : m_file(std::move(file)), m_text(without_comments(text)) {}

  HelpDocument parse();

 private:
  [[noreturn]] void fail(int line, const std::string& reason) const { throw ScriptError(SourcePos{m_file, line}, reason); }
  void step();
  Tag read_tag();
  std::string read_value();
  std::string rest_of_line();
  void plain_text();
  void symbol();
  void handle(const Tag& tag);
  void heading(const Tag& tag);
  void list_start(const Tag& tag);
  void list_end(const Tag& tag);
  void list_item(const Tag& tag);
  void highlight(const Tag& tag, bool end);
  void link_start(const Tag& tag);
  void link_end(const Tag& tag);
  void example(bool end);
  void need_panel(int line) const;
  void check_closed() const;
  uint8_t list_depth() const { return static_cast<uint8_t>(m_lists.size()); }
  void check_links() const;
  uint16_t panel_number(const std::string& value, int line) const;

  std::string m_file;
  std::string m_text;
  size_t m_pos = 0;
  // Error positions depend on this, so code that moves m_pos must count the line breaks it passes
  // or stop before them, as rest_of_line() does.
  int m_line = 1;
  bool m_done = false;
  // True between :xmp. and :exmp., where blanks and line breaks are kept instead of collapsed.
  bool m_example = false;
  bool m_skip_newline = false;
  PanelBuilder m_builder;
  std::vector<ListFrame> m_lists;
  // A stack, since highlights nest; the last entry is the level in force.
  std::vector<std::pair<uint8_t, int>> m_highlights;  // level, line
  std::optional<PendingLink> m_open_link;
  std::vector<PendingLink> m_links;
  std::map<uint16_t, int> m_numbers;     // panel number -> line
  std::map<std::string, int> m_names;    // folded panel name -> line
};

HelpDocument IpfParser::parse() {
  while (m_pos < m_text.size() && !m_done) step();
  check_closed();
  if (!m_lists.empty()) fail(m_lists.back().line, ":" + m_lists.back().kind + ". is not closed");
  if (m_example) fail(m_line, ":xmp. is not closed");
  if (!m_builder.in_panel()) fail(m_line, "the help source has no panel (:h1.)");
  // Waits for the headings to be read, so a link may point forward to a later panel.
  check_links();
  return m_builder.finish();
}

void IpfParser::step() {
  char c = m_text[m_pos];
  // A ':' starts a tag only when a letter follows, so the colon in "at: 10" is plain text.
  if (c == ':' && m_pos + 1 < m_text.size() && std::isalpha(static_cast<unsigned char>(m_text[m_pos + 1]))) {
    handle(read_tag());
  } else if (c == '&') {
    symbol();
  } else if (c == '\n') {
    ++m_pos;
    ++m_line;
    if (m_example && !m_skip_newline) m_builder.literal("\n");
    // Outside an example a line break is just a blank between words. Before the first heading it
    // is ignored, so blank lines there are no error.
    if (!m_example && m_builder.in_panel()) m_builder.space();
    m_skip_newline = false;
  } else if (c == ' ' || c == '\t' || c == '\r') {
    ++m_pos;
    // The '\r' of a CRLF line end is dropped, so examples hold a bare '\n'.
    if (m_example && c != '\r') m_builder.literal(std::string(1, c));
    if (!m_example && m_builder.in_panel()) m_builder.space();
  } else {
    plain_text();
  }
}

void IpfParser::plain_text() {
  // The search starts one past m_pos, so the current character is taken whatever it is. Otherwise
  // a lone ':' or '&' would match at once and the pass would never advance.
  size_t end = m_text.find_first_of(":&\n \t\r", m_pos + 1);
  if (end == std::string::npos) end = m_text.size();
  need_panel(m_line);
  std::string_view text(m_text.data() + m_pos, end - m_pos);
  m_pos = end;
  m_skip_newline = false;
  if (m_example)
    m_builder.literal(text);
  else
    m_builder.text(text);
}

void IpfParser::symbol() {
  size_t end = m_pos + 1;
  while (end < m_text.size() && is_name_char(m_text[end])) ++end;
  // In "R&D costs" no period follows the name, so "&D" is text. With the period present the name
  // must be a known symbol.
  if (end == m_pos + 1 || end >= m_text.size() || m_text[end] != '.') return plain_text();  // a lone '&'
  std::string name = m_text.substr(m_pos + 1, end - m_pos - 1);
  auto it = symbols.find(lower(name));
  if (it == symbols.end()) fail(m_line, "unknown symbol &" + name + ".");
  need_panel(m_line);
  m_pos = end + 1;
  if (m_example)
    m_builder.literal(it->second);
  else
    m_builder.text(it->second);
}

// Starts with m_pos on the ':' and leaves it just past the closing period. For ":h1 res=1000
// name=Main.Title" the tag is "h1" with res "1000" and name "Main", and "Title" is left for
// rest_of_line().
Tag IpfParser::read_tag() {
  Tag tag;
  tag.line = m_line;
  ++m_pos;
  while (m_pos < m_text.size() && is_name_char(m_text[m_pos])) tag.name += m_text[m_pos++];
  tag.name = lower(tag.name);
  while (true) {
    if (m_pos >= m_text.size()) fail(tag.line, "tag :" + tag.name + " is not closed with '.'");
    char c = m_text[m_pos];
    if (c == '.') break;
    // A tag may run over several lines: tag.line keeps the first while m_line moves on.
    if (c == '\n') ++m_line;
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++m_pos;
      continue;
    }
    std::string key;
    while (m_pos < m_text.size() && (is_name_char(m_text[m_pos]) || m_text[m_pos] == '_')) key += m_text[m_pos++];
    // Nothing was consumed in this case, so going round again would loop forever.
    if (key.empty()) fail(m_line, std::string("unexpected '") + c + "' in tag :" + tag.name);
    bool has_value = m_pos < m_text.size() && m_text[m_pos] == '=';
    if (has_value) ++m_pos;
    // An attribute without '=' gets an empty value, and a repeated one replaces the earlier.
    tag.attributes[lower(key)] = has_value ? read_value() : std::string();
  }
  ++m_pos;
  return tag;
}

// An attribute value: 'quoted', "quoted", or bare up to a blank or the
// tag's closing period (name=WindowList.Title names the panel WindowList).
std::string IpfParser::read_value() {
  if (m_pos < m_text.size() && (m_text[m_pos] == '\'' || m_text[m_pos] == '"')) {
    char quote = m_text[m_pos++];
    size_t end = m_text.find(quote, m_pos);
    // The line break test stops a forgotten quote from swallowing text up to some later quote.
    // When no line break follows, find gives npos, which is never below end.
    if (end == std::string::npos || m_text.find('\n', m_pos) < end) fail(m_line, "attribute value is not closed");
    std::string value = m_text.substr(m_pos, end - m_pos);
    m_pos = end + 1;
    return value;
  }
  std::string value;
  while (m_pos < m_text.size()) {
    char c = m_text[m_pos];
    if (std::isspace(static_cast<unsigned char>(c))) break;
    if (c == '.') break;
    value += c;
    ++m_pos;
  }
  return value;
}

// Takes a title or index entry. Tags in it are not recognised and stay as typed. m_pos stops on
// the line break, so step() still counts it.
std::string IpfParser::rest_of_line() {
  size_t end = m_text.find('\n', m_pos);
  if (end == std::string::npos) end = m_text.size();
  std::string line = m_text.substr(m_pos, end - m_pos);
  m_pos = end;
  std::string out;
  for (size_t i = 0; i < line.size(); ++i) {
    size_t dot = line.find('.', i);
    // In "Cut &amp. paste" the name up to the next period is "amp", so '&' is added and i jumps to
    // the period. An unknown name is copied as typed, whereas symbol() fails on it.
    if (line[i] == '&' && dot != std::string::npos && symbols.contains(lower(line.substr(i + 1, dot - i - 1)))) {
      out += symbols.at(lower(line.substr(i + 1, dot - i - 1)));
      i = dot;
    } else {
      out += line[i];
    }
  }
  size_t first = out.find_first_not_of(" \t\r");
  return first == std::string::npos ? std::string() : out.substr(first, out.find_last_not_of(" \t\r") - first + 1);
}

void IpfParser::need_panel(int line) const {
  if (!m_builder.in_panel()) fail(line, "text before the first heading");
}

void IpfParser::handle(const Tag& tag) {
  const std::string& n = tag.name;
  if (n == "userdoc" || n == "docprof") return;
  if (n == "euserdoc") {
    m_done = true;
    return;
  }
  if (n == "title") return m_builder.set_title(rest_of_line());
  if (n.size() == 2 && n[0] == 'h' && n[1] >= '1' && n[1] <= '6') return heading(tag);
  // The entry's text has to be consumed here, or it would show up as panel text.
  if (n == "i1" || n == "i2") return (void)rest_of_line();
  // The tags below reach PanelBuilder::paragraph() and similar calls, which use the last panel
  // without checking that there is one.
  need_panel(tag.line);
  if (n == "p") return m_builder.paragraph(ParagraphKind::Text, list_depth());
  if (n == "note") return m_builder.paragraph(ParagraphKind::Note, list_depth());
  if (n == "ul" || n == "ol" || n == "sl") return list_start(tag);
  if (n == "eul" || n == "eol" || n == "esl") return list_end(tag);
  if (n == "li") return list_item(tag);
  if (n.size() == 3 && n.starts_with("hp") && n[2] >= '1' && n[2] <= '9') return highlight(tag, false);
  if (n.size() == 4 && n.starts_with("ehp") && n[3] >= '1' && n[3] <= '9') return highlight(tag, true);
  if (n == "link") return link_start(tag);
  if (n == "elink") return link_end(tag);
  if (n == "xmp" || n == "exmp") return example(n == "exmp");
  fail(tag.line, "unknown tag :" + n + ".");
}

uint16_t IpfParser::panel_number(const std::string& value, int line) const {
  // Five digits at most keep stoul from overflowing. Other input becomes 0, which the range check
  // rejects along with values such as 70000.
  bool digits = !value.empty() && value.size() <= 5 && value.find_first_not_of("0123456789") == std::string::npos;
  unsigned long number = digits ? std::stoul(value) : 0;
  if (number < 1 || number > 65535) fail(line, "res=" + value + " is not a panel number from 1 to 65535");
  return static_cast<uint16_t>(number);
}

// Highlights and links may not cross into another panel, so this runs before each heading as well
// as at the end.
void IpfParser::check_closed() const {
  if (!m_highlights.empty())
    fail(m_highlights.back().second, ":hp" + std::to_string(m_highlights.back().first) + ". is not closed");
  if (m_open_link) fail(m_open_link->line, ":link. is not closed");
}

void IpfParser::heading(const Tag& tag) {
  check_closed();
  if (m_example) fail(tag.line, "heading inside :xmp.");
  // A heading ends the lists still open, so the new panel starts at depth 0.
  m_lists.clear();
  Panel panel;
  panel.level = static_cast<uint8_t>(tag.name[1] - '0');
  if (tag.attributes.contains("res")) {
    panel.number = panel_number(tag.attributes.at("res"), tag.line);
    auto [it, fresh] = m_numbers.emplace(panel.number, tag.line);
    if (!fresh)
      fail(tag.line, "panel " + std::to_string(panel.number) + " is defined twice (first at line " +
                         std::to_string(it->second) + ")");
  }
  // id is looked at after name, so it wins when a heading has both.
  for (const char* key : {"name", "id"})
    if (tag.attributes.contains(key)) panel.name = tag.attributes.at(key);
  if (!panel.name.empty()) {
    // Names are stored folded and check_links() folds before looking up; the two must stay alike
    // or links would miss their panels.
    auto [it, fresh] = m_names.emplace(fold_name(panel.name), tag.line);
    if (!fresh)
      fail(tag.line, "panel " + panel.name + " is defined twice (first at line " + std::to_string(it->second) + ")");
  }
  panel.title = rest_of_line();
  m_builder.begin_panel(std::move(panel));
}

void IpfParser::list_start(const Tag& tag) {
  // The library keeps a paragraph's list depth in a byte.
  if (m_lists.size() >= max_list_depth) fail(tag.line, "lists nest at most " + std::to_string(max_list_depth) + " deep");
  m_lists.push_back({tag.name, 0, tag.line});
  // Holds text that comes before the first :li., already at the new depth. If there is none, the
  // builder drops the empty paragraph.
  m_builder.paragraph(ParagraphKind::Text, list_depth());
}

void IpfParser::list_end(const Tag& tag) {
  // "eul" gives "ul", which must be the innermost open list, so lists close in reverse order.
  std::string kind = tag.name.substr(1);
  if (m_lists.empty() || m_lists.back().kind != kind) fail(tag.line, ":" + tag.name + ". without :" + kind + ".");
  m_lists.pop_back();
  m_builder.paragraph(ParagraphKind::Text, list_depth());
}

void IpfParser::list_item(const Tag& tag) {
  if (m_lists.empty()) fail(tag.line, ":li. outside a list");
  ListFrame& list = m_lists.back();
  // Tested before the increment, which would otherwise wrap the count to 0.
  if (list.count == UINT16_MAX) fail(tag.line, "a list holds at most 65535 items");
  ++list.count;
  if (list.kind == "ol")
    m_builder.paragraph(ParagraphKind::Numbered, list_depth(), list.count);
  else
    m_builder.paragraph(ParagraphKind::Bullet, list_depth());
}

void IpfParser::highlight(const Tag& tag, bool end) {
  uint8_t level = static_cast<uint8_t>(tag.name.back() - '0');
  if (!end) {
    m_highlights.emplace_back(level, tag.line);
  } else {
    if (m_highlights.empty() || m_highlights.back().first != level)
      fail(tag.line, ":" + tag.name + ". without :hp" + std::to_string(level) + ".");
    m_highlights.pop_back();
  }
  // An end tag brings back the enclosing level: :hp1. :hp2. :ehp2. :ehp1. sets 1, 2, 1 and 0.
  m_builder.set_highlight(m_highlights.empty() ? 0 : m_highlights.back().first);
}

void IpfParser::link_start(const Tag& tag) {
  if (m_open_link) fail(tag.line, ":link. inside a link");
  auto reftype = tag.attributes.find("reftype");
  if (reftype != tag.attributes.end() && lower(reftype->second) != "hd")
    fail(tag.line, "only links to panels (reftype=hd) are supported");
  Link link;
  // res is tried first, so refid is ignored when both are given.
  if (tag.attributes.contains("res")) {
    link.kind = LinkKind::Number;
    link.number = panel_number(tag.attributes.at("res"), tag.line);
  } else if (tag.attributes.contains("refid")) {
    link.kind = LinkKind::Name;
    link.name = tag.attributes.at("refid");
  } else {
    fail(tag.line, ":link. needs res= or refid=");
  }
  m_open_link = PendingLink{link, tag.line};
  m_builder.set_link(link);
}

void IpfParser::link_end(const Tag& tag) {
  if (!m_open_link) fail(tag.line, ":elink. without :link.");
  m_links.push_back(*m_open_link);
  m_open_link.reset();
  m_builder.set_link({});
}

void IpfParser::example(bool end) {
  // The tag fits when end equals m_example: :xmp. outside an example, :exmp. inside one.
  if (end != m_example) fail(m_line, end ? ":exmp. without :xmp." : ":xmp. inside :xmp.");
  m_example = !end;
  m_skip_newline = !end;  // the line break right after :xmp. is not part of the example
  m_builder.paragraph(end ? ParagraphKind::Text : ParagraphKind::Example, list_depth());
}

void IpfParser::check_links() const {
  for (const PendingLink& l : m_links) {
    bool found = l.link.kind == LinkKind::Number ? m_numbers.contains(l.link.number)
                                                 : m_names.contains(fold_name(l.link.name));
    if (!found)
      fail(l.line, "link to panel " + (l.link.kind == LinkKind::Number ? std::to_string(l.link.number) : l.link.name) +
                       ", which does not exist");
  }
}

}  // namespace

HelpDocument parse_help_source(const std::string& file, const std::string& text) {
  return IpfParser(file, text).parse();
}

}  // namespace os2::help
