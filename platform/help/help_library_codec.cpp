/*
 * Turns a help document into the bytes of a help library and back. Both directions go through the
 * same fields in the same order: a header, the title, then the panels with their paragraphs and
 * runs. The two sides must be changed together, since the data carries no field tags. Writing
 * gathers any breach of the size limits in one flag, tested at the end, and reading relies in the
 * same way on the reader's failed state.
 */
#include "help/help_library_codec.h"

#include <cstring>
#include <limits>

#include "res/byte_stream.h"

namespace os2::help {
namespace {

using res::ByteReader;
using res::ByteWriter;

constexpr uint8_t magic[4] = {'Q', 'V', 'H', 'L'};
constexpr uint16_t version = 1;
constexpr size_t limit = std::numeric_limits<uint16_t>::max();

// Writes with the limits of the format checked: a string or list that does
// not fit is refused rather than cut short.
class LimitedWriter {
 public:
  // Once something does not fit, m_fits stays false. Writing goes on regardless, and
  // encode_help_library() discards the result.
  void str(const std::string& s) {
    m_fits = m_fits && s.size() <= limit;
    m_out.str(s);
  }
  void count(size_t n) {
    m_fits = m_fits && n <= limit;
    // The cast would cut 65536 down to 0, but m_fits is already false for such a count.
    m_out.u16(static_cast<uint16_t>(n));
  }
  ByteWriter& out() { return m_out; }
  bool fits() const { return m_fits; }

 private:
  ByteWriter m_out;
  bool m_fits = true;
};

void write_paragraph(LimitedWriter& w, const Paragraph& p) {
  w.out().u8(static_cast<uint8_t>(p.kind));
  w.out().u8(p.depth);
  w.out().u16(p.number);
  w.count(p.runs.size());
  for (const Run& run : p.runs) {
    w.out().u8(run.highlight);
    w.out().u8(static_cast<uint8_t>(run.link.kind));
    w.out().u16(run.link.number);
    w.str(run.link.name);
    w.str(run.text);
  }
}

void read_paragraph(ByteReader& in, Paragraph& p) {
  // The raw byte is kept for the range check at the end: a kind beyond Note fails the reader, and
  // with it the whole decode.
  uint8_t kind = in.u8();
  p.kind = static_cast<ParagraphKind>(kind);
  p.depth = in.u8();
  p.number = in.u16();
  p.runs.resize(in.count16(8));
  for (Run& run : p.runs) {
    run.highlight = in.u8();
    uint8_t link = in.u8();
    run.link.kind = static_cast<LinkKind>(link);
    run.link.number = in.u16();
    run.link.name = in.str();
    run.text = in.str();
    if (link > static_cast<uint8_t>(LinkKind::Name)) in.bytes(in.remaining() + 1);  // fails the reader
  }
  if (kind > static_cast<uint8_t>(ParagraphKind::Note)) in.bytes(in.remaining() + 1);
}

}  // namespace

res::Result<std::vector<uint8_t>> encode_help_library(const HelpDocument& document) {
  LimitedWriter w;
  for (uint8_t b : magic) w.out().u8(b);
  w.out().u16(version);
  w.out().u16(0);
  w.str(document.title);
  w.count(document.panels.size());
  for (const Panel& panel : document.panels) {
    w.out().u16(panel.number);
    w.str(panel.name);
    w.str(panel.title);
    w.out().u8(panel.level);
    w.count(panel.paragraphs.size());
    for (const Paragraph& p : panel.paragraphs) write_paragraph(w, p);
  }
  // One check here covers every string and count written above.
  if (!w.fits()) return res::Error{"help text or list too long for a help library"};
  return w.out().take();
}

res::Result<HelpDocument> decode_help_library(std::span<const uint8_t> data) {
  // The 8 bytes are the fixed header: 4 of magic, 2 of version and 2 that are skipped. The size is
  // tested first so that memcmp does not read past the end of short input.
  if (data.size() < 8 || std::memcmp(data.data(), magic, sizeof magic) != 0) return res::Error{"not a help library"};
  ByteReader in(data.subspan(4));
  if (in.u16() != version) return res::Error{"help library of an unknown version"};
  // Skips the word the encoder writes as 0; its value is not checked.
  in.u16();
  HelpDocument document;
  document.title = in.str();
  document.panels.resize(in.count16(8));
  for (Panel& panel : document.panels) {
    panel.number = in.u16();
    panel.name = in.str();
    panel.title = in.str();
    panel.level = in.u8();
    panel.paragraphs.resize(in.count16(6));
    for (Paragraph& p : panel.paragraphs) read_paragraph(in, p);
    // Stops at the first panel that fails, rather than going through the rest of the list with a
    // failed reader.
    if (in.failed()) break;
  }
  // Bytes left over after the last panel also make the library damaged, so the data must end
  // exactly where the document does.
  if (in.failed() || !in.at_end()) return res::Error{"damaged help library"};
  return document;
}

}  // namespace os2::help
