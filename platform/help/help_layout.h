// How the help window lays out a panel: its title as a heading, then the
// paragraphs word-wrapped to the window's width with their highlighted
// and linked words in their own looks, list items with their bullets or
// numbers in a hanging indent, examples line by line in a fixed-pitch
// font. Positions are measured down from the top of the text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "help/help_document.h"

namespace os2::help {

enum class TextLook { Heading, Body, Bold, Marker, Example };
enum class Ink { Text, Heading, Accent, Alert, Link };

// Words of one look on a line.
struct Segment {
  std::string text;
  TextLook look = TextLook::Body;
  Ink ink = Ink::Text;
  bool underline = false;
  int x = 0;  // from the line's left edge
  Link link;  // where a click on the words leads, if anywhere
};

struct LaidLine {
  std::string text;  // the line's words, as read
  TextLook look = TextLook::Body;
  int x = 0;       // left edge, from the left of the text area
  int y = 0;       // top edge, down from the top of the text
  int height = 0;
  std::vector<Segment> segments;
};

struct PanelLayout {
  std::vector<LaidLine> lines;
  int height = 0;  // of the whole text
};

// The font (as a PP_FONTNAMESIZE string) each look is drawn in.
const char* font_of(TextLook look);
int line_height_of(TextLook look);
int text_width(TextLook look, std::string_view text);

PanelLayout layout_panel(const Panel& panel, int width);

}  // namespace os2::help
