// A help library as the help manager reads it: panels found by number or
// by name, each with a title and formatted paragraphs. The help compiler
// builds it from IPF-like source; help_library_codec.h stores it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace os2::help {

enum class LinkKind : uint8_t { None = 0, Number = 1, Name = 2 };

struct Link {
  LinkKind kind = LinkKind::None;
  uint16_t number = 0;
  std::string name;

  bool operator==(const Link&) const = default;
};

// A stretch of text in one look. highlight is the :hpN. level, 0 for
// plain text: 1 italic, 2 bold, 3 bold italic, 4 in colour, 5 underlined,
// 6 underlined italic, 7 underlined bold, 8 and 9 in colours.
struct Run {
  std::string text;
  uint8_t highlight = 0;
  Link link;

  bool operator==(const Run&) const = default;
};

enum class ParagraphKind : uint8_t {
  Text = 0,
  Bullet = 1,    // an item of an unordered or simple list
  Numbered = 2,  // an item of an ordered list; see number
  Example = 3,   // preformatted: lines and spaces kept, '\n' between lines
  Note = 4,
};

struct Paragraph {
  ParagraphKind kind = ParagraphKind::Text;
  uint8_t depth = 0;    // list nesting, 0 outside lists
  uint16_t number = 0;  // of a numbered item, from 1
  std::vector<Run> runs;

  std::string text() const;  // the runs' texts joined
  bool operator==(const Paragraph&) const = default;
};

struct Panel {
  uint16_t number = 0;  // res=; 0 when the panel has none
  std::string name;     // name= (or id=); empty when it has none
  std::string title;
  uint8_t level = 1;    // heading level, 1 to 6
  std::vector<Paragraph> paragraphs;

  bool operator==(const Panel&) const = default;
};

struct HelpDocument {
  std::string title;
  std::vector<Panel> panels;

  bool operator==(const HelpDocument&) const = default;
};

}  // namespace os2::help
