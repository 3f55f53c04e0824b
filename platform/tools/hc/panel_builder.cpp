/*
 * Builds the document for the parser, always adding to the last paragraph of the last panel. Text
 * goes into runs of one highlight and link each, and space() only marks a blank as pending, so a
 * row of blanks becomes one. A panel must have been begun before paragraphs or text are added.
 */
#include "tools/hc/panel_builder.h"

namespace os2::help {

void PanelBuilder::begin_panel(Panel panel) {
  close_paragraph();
  m_document.panels.push_back(std::move(panel));
  paragraph(ParagraphKind::Text, 0);
}

// A paragraph that got no text is dropped when the next one starts.
void PanelBuilder::close_paragraph() {
  if (!in_panel()) return;
  auto& paragraphs = m_document.panels.back().paragraphs;
  if (paragraphs.empty()) return;
  Paragraph& last = paragraphs.back();
  // The line break before :exmp. goes here, so "a\nb\n" becomes "a\nb".
  if (last.kind == ParagraphKind::Example && !last.runs.empty()) {
    std::string& tail = last.runs.back().text;
    while (!tail.empty() && (tail.back() == '\n' || tail.back() == ' ')) tail.pop_back();
  }
  if (last.text().empty()) paragraphs.pop_back();
}

void PanelBuilder::paragraph(ParagraphKind kind, uint8_t depth, uint16_t number) {
  // Must come before the push, while the previous paragraph is still the last.
  close_paragraph();
  Paragraph p;
  p.kind = kind;
  p.depth = depth;
  p.number = number;
  m_document.panels.back().paragraphs.push_back(std::move(p));
  m_pending_space = false;
}

void PanelBuilder::append(std::string_view text) {
  auto& runs = m_document.panels.back().paragraphs.back().runs;
  if (runs.empty() || runs.back().highlight != m_highlight || !(runs.back().link == m_link))
    runs.push_back({std::string(), m_highlight, m_link});
  runs.back().text += text;
}

void PanelBuilder::text(std::string_view text) {
  if (text.empty()) return;
  auto& runs = m_document.panels.back().paragraphs.back().runs;
  // A blank between a highlight or link and plain text stays plain, so
  // no underline or colour runs past the words it marks.
  if (m_pending_space && !runs.empty()) {
    Run& last = runs.back();
    bool same_look = last.highlight == m_highlight && last.link == m_link;
    bool last_plain = last.highlight == 0 && last.link.kind == LinkKind::None;
    if (same_look || last_plain)
      last.text += ' ';
    else
      runs.push_back({" ", m_highlight, m_link});
  }
  m_pending_space = false;
  append(text);
}

void PanelBuilder::space() { m_pending_space = true; }

void PanelBuilder::literal(std::string_view text) { append(text); }

HelpDocument PanelBuilder::finish() {
  close_paragraph();
  // Moves the document out, so the builder is not to be used afterwards.
  return std::move(m_document);
}

}  // namespace os2::help
