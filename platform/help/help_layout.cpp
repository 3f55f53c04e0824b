// See help_layout.h.
#include "help/help_layout.h"

#include <algorithm>

#include "gpi/font_cache.h"
#include "gpi/text_box.h"
#include "os2/win.h"

namespace os2::help {

namespace {

constexpr int kIndentStep = 18;   // per list level
constexpr int kMarkerWidth = 18;  // room for "•" or "12."

class Layout {
 public:
  explicit Layout(int width) : m_width(std::max(width, 1)) {}

  void heading(const std::string& title) {
    wrap(title, TextLook::Heading, 0);
    m_y += line_height_of(TextLook::Body) / 2;
  }
  void paragraph(const Paragraph& p) {
    switch (p.kind) {
      case ParagraphKind::Bullet: item("\xE2\x80\xA2", p); break;
      case ParagraphKind::Numbered: item(std::to_string(p.number) + ".", p); break;
      case ParagraphKind::Example: example(p.text()); break;
      case ParagraphKind::Note: marked("Note:", p.text(), 0, marker_width("Note:") + 6); break;
      case ParagraphKind::Text: wrap(p.text(), TextLook::Body, indent(p.depth)); break;
    }
    m_y += line_height_of(TextLook::Body) / 2;
  }
  PanelLayout finish() {
    m_result.height = m_y;
    return std::move(m_result);
  }

 private:
  static int indent(int depth) { return depth * kIndentStep; }

  static int marker_width(const std::string& marker) {
    auto font = gpi::open_font_by_name(font_of(TextLook::Marker));
    if (!font) return kMarkerWidth;
    gpi::Rect box{0, 0, 1000, font->metrics().line_height};
    auto r = gpi::draw_text_box(nullptr, *font, marker, box, 0, 0, DT_QUERYEXTENT);
    return r.extent.width();
  }

  void item(const std::string& marker, const Paragraph& p) {
    int left = indent(p.depth > 0 ? p.depth - 1 : 0);
    marked(marker, p.text(), left, std::max(kMarkerWidth, marker_width(marker) + 6));
  }

  // A marker at `left`, the text hanging at left + gap.
  void marked(const std::string& marker, const std::string& text, int left, int gap) {
    m_result.lines.push_back({marker, TextLook::Marker, left, m_y, line_height_of(TextLook::Marker)});
    wrap(text, TextLook::Body, left + gap);
  }

  void example(const std::string& text) {
    int height = line_height_of(TextLook::Example);
    size_t start = 0;
    while (start <= text.size()) {
      size_t end = std::min(text.find('\n', start), text.size());
      m_result.lines.push_back({text.substr(start, end - start), TextLook::Example, 0, m_y, height});
      m_y += height;
      start = end + 1;
    }
  }

  // Word-wraps the text into lines from `left` to the right edge.
  void wrap(std::string_view text, TextLook look, int left) {
    auto font = gpi::open_font_by_name(font_of(look));
    int height = line_height_of(look);
    if (!font || text.empty()) {
      m_y += height;
      return;
    }
    gpi::Rect box{left, 0, std::max(m_width, left + 1), height};
    while (!text.empty()) {
      auto r = gpi::draw_text_box(nullptr, *font, text, box, 0, 0, DT_WORDBREAK | DT_QUERYEXTENT);
      size_t used = std::clamp<size_t>(static_cast<size_t>(std::max(r.consumed, 1)), 1, text.size());
      std::string line(text.substr(0, used));
      while (!line.empty() && (line.back() == ' ' || line.back() == '\n' || line.back() == '\r')) line.pop_back();
      m_result.lines.push_back({line, look, left, m_y, height});
      m_y += height;
      text.remove_prefix(used);
    }
  }

  int m_width;
  int m_y = 0;
  PanelLayout m_result;
};

}  // namespace

const char* font_of(TextLook look) {
  switch (look) {
    case TextLook::Heading: return "14.Helv Bold";
    case TextLook::Marker: return "10.Helv Bold";
    case TextLook::Example: return "10.Courier";
    case TextLook::Body: break;
  }
  return "10.Helv";
}

int line_height_of(TextLook look) {
  auto font = gpi::open_font_by_name(font_of(look));
  return font ? font->metrics().line_height : 14;
}

PanelLayout layout_panel(const Panel& panel, int width) {
  Layout layout(width);
  layout.heading(panel.title);
  for (const Paragraph& p : panel.paragraphs) layout.paragraph(p);
  return layout.finish();
}

}  // namespace os2::help
