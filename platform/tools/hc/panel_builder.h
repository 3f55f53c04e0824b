// Builds a help document as the IPF parser walks the source: panels,
// paragraphs, and runs of text that share a highlight and a link. Flowing
// text has its white space folded to single blanks; example text is kept
// as written.
#pragma once

#include <string_view>

#include "help/help_document.h"

namespace os2::help {

class PanelBuilder {
 public:
  void begin_panel(Panel panel);
  bool in_panel() const { return !m_document.panels.empty(); }
  void set_title(std::string title) { m_document.title = std::move(title); }

  void paragraph(ParagraphKind kind, uint8_t depth, uint16_t number = 0);
  void text(std::string_view text);  // flowing text, without white space
  void space();                      // white space between words
  void literal(std::string_view text);  // example text, kept as is
  void set_highlight(uint8_t highlight) { m_highlight = highlight; }
  void set_link(Link link) { m_link = std::move(link); }

  HelpDocument finish();

 private:
  void append(std::string_view text);
  void close_paragraph();

  HelpDocument m_document;
  uint8_t m_highlight = 0;
  Link m_link;
  bool m_pending_space = false;
};

}  // namespace os2::help
