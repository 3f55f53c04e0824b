// How the help window lays out a panel: its title as a heading, then the
// paragraphs word-wrapped to the window's width, list items with their
// bullets or numbers in a hanging indent, examples line by line in a
// fixed-pitch font. Positions are measured down from the top of the text.
#pragma once

#include <string>
#include <vector>

#include "help/help_document.h"

namespace os2::help {

enum class TextLook { Heading, Body, Marker, Example };

struct LaidLine {
  std::string text;
  TextLook look = TextLook::Body;
  int x = 0;       // left edge, from the left of the text area
  int y = 0;       // top edge, down from the top of the text
  int height = 0;
};

struct PanelLayout {
  std::vector<LaidLine> lines;
  int height = 0;  // of the whole text
};

// The font (as a PP_FONTNAMESIZE string) each look is drawn in.
const char* font_of(TextLook look);
int line_height_of(TextLook look);

PanelLayout layout_panel(const Panel& panel, int width);

}  // namespace os2::help
