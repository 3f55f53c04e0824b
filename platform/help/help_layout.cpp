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

// Comparable, so that place() can tell whether a word continues the segment before it.
struct Style {
  TextLook look = TextLook::Body;
  Ink ink = Ink::Text;
  bool underline = false;
  bool operator==(const Style&) const = default;
};

// A word and how it looks; space_before tells whether a blank separated
// it from the word before.
struct Piece {
  std::string text;
  Style style;
  bool space_before = false;
  Link link;
};

// :hpN. levels: 1 and 9 in the accent colour (the fonts have no italic),
// 2 bold, 3 bold in the accent colour, 4 in the accent colour, 5-7
// underlined, 8 in the alert colour. Links are underlined in their own.
Style style_of(const Run& run) {
  // A link's look overrides the highlight: a link inside bold text is drawn in the body font.
  if (run.link.kind != LinkKind::None) return {TextLook::Body, Ink::Link, true};
  switch (run.highlight) {
    case 1: case 4: case 9: return {TextLook::Body, Ink::Accent, false};
    case 2: return {TextLook::Bold, Ink::Text, false};
    case 3: return {TextLook::Bold, Ink::Accent, false};
    case 5: return {TextLook::Body, Ink::Text, true};
    case 6: return {TextLook::Body, Ink::Accent, true};
    case 7: return {TextLook::Bold, Ink::Text, true};
    case 8: return {TextLook::Body, Ink::Alert, false};
    default: return {};
  }
}

bool is_blank(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// Splits the runs into words while remembering blanks across run borders. The runs "Press ", "F1"
// and "." give three pieces: "F1" has space_before set, "." does not, so the full stop is placed
// right against "F1".
std::vector<Piece> pieces_of(const std::vector<Run>& runs) {
  std::vector<Piece> pieces;
  // Lives outside the loop because a blank ending one run separates its last word from the first
  // word of the next.
  bool space = false;
  for (const Run& run : runs) {
    Style style = style_of(run);
    std::string word;
    // Any number of blanks counts as one, and blanks before the first word are dropped. The flag
    // is cleared only when a word is stored, so a run of blanks alone still separates its
    // neighbours.
    auto flush = [&] {
      if (word.empty()) return;
      pieces.push_back({std::move(word), style, space && !pieces.empty(), run.link});
      word.clear();
      space = false;
    };
    for (char c : run.text) {
      if (!is_blank(c)) {
        word += c;
        continue;
      }
      flush();
      space = true;
    }
    flush();
  }
  return pieces;
}

class Layout {
 public:
  explicit Layout(int width) : m_width(std::max(width, 1)) {}

  void heading(const std::string& title) {
    // The title goes in as a single piece, so it is not wrapped and its inner blanks are kept.
    fill({{title, {TextLook::Heading, Ink::Heading, false}, false}}, TextLook::Heading, 0);
    m_y += line_height_of(TextLook::Body) / 2;
  }
  void paragraph(const Paragraph& p) {
    switch (p.kind) {
      case ParagraphKind::Bullet: item("\xE2\x80\xA2", p); break;
      case ParagraphKind::Numbered: item(std::to_string(p.number) + ".", p); break;
      case ParagraphKind::Example: example(p.text()); break;
      case ParagraphKind::Note: marked("Note:", p, 0, text_width(TextLook::Marker, "Note:") + 6); break;
      case ParagraphKind::Text: fill(pieces_of(p.runs), TextLook::Body, indent(p.depth)); break;
    }
    m_y += line_height_of(TextLook::Body) / 2;
  }
  // Moves the result out, so a Layout serves for one panel only.
  PanelLayout finish() {
    m_result.height = m_y;
    return std::move(m_result);
  }

 private:
  static int indent(int depth) { return depth * kIndentStep; }

  // A line of one segment in plain ink.
  LaidLine single(const std::string& text, TextLook look, int left, int height) const {
    return {text, look, left, m_y, height, {{text, look, Ink::Text, false, 0}}};
  }

  // Depth 1 puts the marker at 0 and depth 2 at 18; depth 0 is treated like 1. The gap is at least
  // 18 but grows with the marker: one 20 wide moves the text 26 to the right of it.
  void item(const std::string& marker, const Paragraph& p) {
    int left = indent(p.depth > 0 ? p.depth - 1 : 0);
    marked(marker, p, left, std::max(kMarkerWidth, text_width(TextLook::Marker, marker) + 6));
  }

  // A marker at `left`, the text hanging at left + gap.
  void marked(const std::string& marker, const Paragraph& p, int left, int gap) {
    int height = line_height_of(TextLook::Marker);
    // The marker's line does not advance m_y, so the first line of text gets the same y and stands
    // beside it.
    m_result.lines.push_back(single(marker, TextLook::Marker, left, height));
    fill(pieces_of(p.runs), TextLook::Body, left + gap);
  }

  void example(const std::string& text) {
    int height = line_height_of(TextLook::Example);
    size_t start = 0;
    // The comparison includes the end, so empty text still yields one line, and "a\n" yields "a"
    // and an empty line.
    while (start <= text.size()) {
      size_t end = std::min(text.find('\n', start), text.size());
      std::string line = text.substr(start, end - start);
      m_result.lines.push_back(single(line, TextLook::Example, 0, height));
      m_y += height;
      start = end + 1;
    }
  }

  // Places the words on lines from `left` to the right edge, breaking at
  // blanks; a word wider than the line stands alone on its line.
  void fill(const std::vector<Piece>& pieces, TextLook look, int left) {
    int height = line_height_of(look);
    int room = std::max(1, m_width - left);
    LaidLine line{"", look, left, m_y, height, {}};
    for (const Piece& piece : pieces) {
      LaidLine longer = line;
      if (place(longer, piece) > room && !line.segments.empty()) {
        emit(line, height);
        place(line, piece);
      } else {
        line = std::move(longer);
      }
    }
    emit(line, height);
  }

  // Adds the word to the line, joined to the last segment when it looks
  // the same (the blank is then drawn in that segment's font, whose blank
  // may be wider than the body font's). Returns where the line now ends,
  // as drawn.
  static int place(LaidLine& line, const Piece& piece) {
    Segment* last = line.segments.empty() ? nullptr : &line.segments.back();
    std::string blank = piece.space_before && last ? " " : "";
    line.text += blank + piece.text;
    if (last && Style{last->look, last->ink, last->underline} == piece.style && last->link == piece.link) {
      last->text += blank + piece.text;
      return last->x + text_width(last->look, last->text);
    }
    int x = last ? last->x + text_width(last->look, last->text) + text_width(TextLook::Body, blank) : 0;
    const Style& style = piece.style;
    line.segments.push_back({piece.text, style.look, style.ink, style.underline, x, piece.link});
    return x + text_width(style.look, piece.text);
  }

  // The line gets its y only now, when its place is settled. The next line is built before this
  // one is moved away because it takes over its look and left edge, which keeps wrapped lines in
  // the same indent.
  void emit(LaidLine& line, int height) {
    line.y = m_y;
    m_y += height;
    LaidLine next{"", line.look, line.x, 0, height, {}};
    m_result.lines.push_back(std::move(line));
    line = std::move(next);
  }

  int m_width;
  int m_y = 0;
  PanelLayout m_result;
};

}  // namespace

const char* font_of(TextLook look) {
  switch (look) {
    case TextLook::Heading: return "14.Helv Bold";
    case TextLook::Bold:
    case TextLook::Marker: return "10.Helv Bold";
    case TextLook::Example: return "10.Courier";
    case TextLook::Body: break;
  }
  return "10.Helv";
}

int text_width(TextLook look, std::string_view text) {
  auto font = gpi::open_font_by_name(font_of(look));
  if (!font || text.empty()) return 0;
  // The box is far wider than any window, so the measured extent is that of the unwrapped text. No
  // drawing surface is passed because DT_QUERYEXTENT only measures.
  gpi::Rect box{0, 0, 1 << 20, font->metrics().line_height};
  return gpi::draw_text_box(nullptr, *font, text, box, 0, 0, DT_QUERYEXTENT).extent.width();
}

int line_height_of(TextLook look) {
  auto font = gpi::open_font_by_name(font_of(look));
  // The fallback height keeps lines from piling up at one y when the font cannot be opened.
  return font ? font->metrics().line_height : 14;
}

PanelLayout layout_panel(const Panel& panel, int width) {
  Layout layout(width);
  layout.heading(panel.title);
  for (const Paragraph& p : panel.paragraphs) layout.paragraph(p);
  return layout.finish();
}

}  // namespace os2::help
