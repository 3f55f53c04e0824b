/*
 * Decodes a text pixmap in one forward pass. The text is first cut into trimmed lines that keep
 * their file line numbers; PixmapReader then walks them with a single cursor, m_at, through the
 * header, the colours and the rows. The colour map has to be complete before the rows, which look
 * up each character in it. Any mismatch throws a ScriptError at the line concerned.
 */
#include "tools/rc/text_pixmap.h"

#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include "tools/rc/script_error.h"

namespace os2::rc {
namespace {

// Besides bounding memory to 65536 pixels, this keeps sizes and hotspots within the 16-bit fields
// that read() casts them to.
constexpr int max_side = 256;

struct Line {
  int number;
  std::string text;
};

// Carriage returns go too, since files are loaded in binary and may have CRLF line ends.
std::string trim(const std::string& s) {
  size_t start = s.find_first_not_of(" \t\r");
  if (start == std::string::npos) return {};
  return s.substr(start, s.find_last_not_of(" \t\r") - start + 1);
}

std::vector<Line> meaningful_lines(const std::string& text) {
  std::vector<Line> lines;
  std::istringstream in(text);
  std::string raw;
  // The number advances for skipped lines as well, so errors point at the real line of the file.
  for (int number = 1; std::getline(in, raw); ++number) {
    std::string line = trim(raw);
    if (!line.empty() && line[0] != ';') lines.push_back({number, line});
  }
  return lines;
}

// Returns alpha in the top byte. Six digits are opaque, so FF8000 gives 0xFFFF8000; none gives 0,
// with zero alpha.
std::optional<uint32_t> parse_colour(std::string text) {
  if (text == "none" || text == "transparent") return 0u;
  if (!text.empty() && text[0] == '#') text.erase(0, 1);
  if ((text.size() != 6 && text.size() != 8) || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
    return std::nullopt;
  // The test above leaves 6 or 8 hex digits, so stoul cannot throw and the value fits in 32 bits.
  uint32_t rgba = static_cast<uint32_t>(std::stoul(text, nullptr, 16));
  if (text.size() == 6) return 0xff000000u | rgba;
  // FF000080 becomes 0x00FF0000 | 0x80000000, which is 0x80FF0000.
  return (rgba >> 8) | (rgba << 24);  // RRGGBBAA to AARRGGBB
}

class PixmapReader {
 public:
  PixmapReader(std::string file, const std::string& text) : m_file(std::move(file)), m_lines(meaningful_lines(text)) {}

  res::PointerImage read();

 private:
  [[noreturn]] void fail(int line, const std::string& reason) const { throw ScriptError({m_file, line}, reason); }
  const Line& line() const;
  std::pair<int, int> pair_after(const char* word, int low, int high);
  void read_colours();
  void read_pixels();

  std::string m_file;
  std::vector<Line> m_lines;
  size_t m_at = 0;
  std::map<char, uint32_t> m_colours;
  res::PointerImage m_image;
};

const Line& PixmapReader::line() const {
  if (m_at >= m_lines.size()) fail(m_lines.empty() ? 1 : m_lines.back().number, "pixmap ends too early");
  return m_lines[m_at];
}

std::pair<int, int> PixmapReader::pair_after(const char* word, int low, int high) {
  const Line& l = line();
  std::istringstream in(l.text);
  std::string keyword, rest;
  int a = 0, b = 0;
  // Reading `rest` must fail; if it succeeds there is a third value, as in "size 16 16 4".
  if (!(in >> keyword >> a >> b) || keyword != word || (in >> rest))
    fail(l.number, std::string("expected '") + word + "' and two numbers");
  if (a < low || a > high || b < low || b > high)
    fail(l.number, std::string(word) + " must be " + std::to_string(low) + " to " + std::to_string(high));
  ++m_at;
  return {a, b};
}

void PixmapReader::read_colours() {
  if (line().text != "colours" && line().text != "colors") fail(line().number, "expected 'colours'");
  // The loop has no end test of its own: if "pixels" never comes, line() throws.
  for (++m_at; line().text != "pixels"; ++m_at) {
    const Line& l = line();
    std::string text = trim(l.text.substr(1));
    auto colour = parse_colour(text);
    // The separator is checked because "rFF0000" would otherwise pass as colour r. The size test
    // comes before l.text[1] is looked at.
    if (!colour || l.text.size() < 3 || (l.text[1] != ' ' && l.text[1] != '\t'))
      fail(l.number, "expected a colour character and none, RRGGBB or RRGGBBAA");
    if (!m_colours.emplace(l.text[0], *colour).second)
      fail(l.number, std::string("colour '") + l.text[0] + "' is given twice");
  }
  ++m_at;
}

void PixmapReader::read_pixels() {
  m_image.pixels.reserve(size_t{m_image.width} * m_image.height);
  for (int row = 0; row < m_image.height; ++row, ++m_at) {
    const Line& l = line();
    // Checking each row's width, and the number of rows through line() and the test after the
    // loop, leaves exactly width * height pixels.
    if (l.text.size() != m_image.width)
      fail(l.number, "row is " + std::to_string(l.text.size()) + " pixels wide; the pixmap is " +
                         std::to_string(m_image.width));
    for (char c : l.text) {
      auto it = m_colours.find(c);
      if (it == m_colours.end()) fail(l.number, std::string("colour '") + c + "' is not in the colours");
      m_image.pixels.push_back(it->second);
    }
  }
  if (m_at < m_lines.size()) fail(m_lines[m_at].number, "more rows than the pixmap's height");
}

res::PointerImage PixmapReader::read() {
  if (line().text != "QVPIXMAP") fail(line().number, "not a text pixmap (QVPIXMAP expected)");
  ++m_at;
  auto [width, height] = pair_after("size", 1, max_side);
  m_image.width = static_cast<uint16_t>(width);
  m_image.height = static_cast<uint16_t>(height);
  if (line().text.starts_with("hotspot")) {
    auto [x, y] = pair_after("hotspot", 0, max_side - 1);
    // The range above only bounds the numbers; this ties them to the actual size, so x = 16 is
    // refused when the width is 16. pair_after has already moved on, hence m_at - 1.
    if (x >= width || y >= height) fail(m_lines[m_at - 1].number, "hotspot lies outside the pixmap");
    m_image.hotspot_x = static_cast<int16_t>(x);
    m_image.hotspot_y = static_cast<int16_t>(y);
  }
  read_colours();
  read_pixels();
  return m_image;
}

}  // namespace

res::PointerImage decode_text_pixmap(const std::string& file, const std::string& text) {
  return PixmapReader(file, text).read();
}

}  // namespace os2::rc
