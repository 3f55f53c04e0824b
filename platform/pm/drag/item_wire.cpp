// See item_wire.h.
#include "pm/drag/item_wire.h"

#include <limits>

namespace os2::pm::drag {

namespace {

// Packs a drag into one byte string and rebuilds it from such bytes. Writer appends fields and
// Reader takes them off the front in the same order, so a change to the layout must be made in
// both serialize_drag and parse_drag. Both sides apply the same string limits, so what
// serialize_drag returns parse_drag accepts. Reader remembers a failure, which lets parse_drag
// read a whole item before it tests ok().
constexpr std::string_view kMagic = "OS2DRAG1";

bool fits(const std::string& s) { return s.size() <= kWireStringMax && s.find('\0') == std::string::npos; }

class Writer {
 public:
  // Low byte first whatever the host's order: 0x1234 goes out as 34 12.
  void u16(uint16_t v) {
    m_out += static_cast<char>(v & 0xff);
    m_out += static_cast<char>(v >> 8);
  }
  void u32(uint32_t v) {
    u16(static_cast<uint16_t>(v & 0xffff));
    u16(static_cast<uint16_t>(v >> 16));
  }
  void str(const std::string& s) {
    // The length fits 16 bits because serialize_drag has already held the string to
    // kWireStringMax.
    u16(static_cast<uint16_t>(s.size()));
    m_out += s;
  }
  void raw(std::string_view s) { m_out += s; }
  std::string take() { return std::move(m_out); }

 private:
  std::string m_out;
};

// Every read checks what is left; after one failure all reads fail.
class Reader {
 public:
  explicit Reader(std::string_view in) : m_in(in) {}
  bool ok() const { return m_ok; }
  bool at_end() const { return m_in.empty(); }
  uint16_t u16() {
    if (!need(2)) return 0;
    uint16_t v = static_cast<uint16_t>(byte(0) | (byte(1) << 8));
    m_in.remove_prefix(2);
    return v;
  }
  uint32_t u32() {
    // The low half is read in its own statement because C++ does not fix the order in which the
    // operands of | are evaluated.
    uint32_t low = u16();
    return low | (uint32_t{u16()} << 16);
  }
  std::string str() {
    size_t n = u16();
    // If reading the length failed, n is 0, but need(0) still returns false because it reports
    // m_ok.
    if (n > kWireStringMax || !need(n)) return fail();
    std::string s(m_in.substr(0, n));
    m_in.remove_prefix(n);
    if (s.find('\0') != std::string::npos) return fail();
    return s;
  }
  bool magic(std::string_view m) {
    if (!need(m.size()) || m_in.substr(0, m.size()) != m) return m_ok = false;
    m_in.remove_prefix(m.size());
    return true;
  }

 private:
  bool need(size_t n) {
    if (m_in.size() < n) m_ok = false;
    return m_ok;
  }
  // Without the cast a byte such as 0xff could be sign-extended and spoil the bits it is combined
  // with.
  unsigned byte(size_t i) const { return static_cast<unsigned char>(m_in[i]); }
  std::string fail() {
    m_ok = false;
    return {};
  }

  std::string_view m_in;
  bool m_ok = true;
};

}  // namespace

std::optional<std::string> serialize_drag(const WireDrag& drag) {
  if (drag.items.size() > std::numeric_limits<uint16_t>::max()) return std::nullopt;
  Writer w;
  w.raw(kMagic);
  w.u16(drag.operation);
  w.u16(static_cast<uint16_t>(drag.items.size()));
  for (const WireItem& item : drag.items) {
    for (const std::string* s : {&item.type, &item.rmf, &item.container, &item.source, &item.target})
      if (!fits(*s)) return std::nullopt;
    w.u32(item.item_id);
    w.u16(item.control);
    w.u16(item.supported_ops);
    // Negative offsets keep their bits: -1 is written as 0xffff, and the int16_t cast in
    // parse_drag makes it -1 again.
    w.u16(static_cast<uint16_t>(item.cx_offset));
    w.u16(static_cast<uint16_t>(item.cy_offset));
    for (const std::string* s : {&item.type, &item.rmf, &item.container, &item.source, &item.target}) w.str(*s);
  }
  return w.take();
}

std::optional<WireDrag> parse_drag(std::string_view bytes) {
  Reader r(bytes);
  if (!r.magic(kMagic)) return std::nullopt;
  WireDrag drag;
  drag.operation = r.u16();
  size_t count = r.u16();
  // Each item takes at least 22 bytes: a count beyond what the bytes can
  // hold is refused before anything is reserved for it.
  constexpr size_t kSmallestItem = 4 + 4 * 2 + 5 * 2;
  // For example, 40 bytes allow 40 / 22 = 1 item, so a count of 3 is refused. The header is
  // counted in, so the bound is slightly loose; the reads themselves catch the rest.
  if (!r.ok() || count > bytes.size() / kSmallestItem) return std::nullopt;
  drag.items.reserve(count);
  for (size_t i = 0; i < count && r.ok(); ++i) {
    WireItem item;
    item.item_id = r.u32();
    item.control = r.u16();
    item.supported_ops = r.u16();
    item.cx_offset = static_cast<int16_t>(r.u16());
    item.cy_offset = static_cast<int16_t>(r.u16());
    for (std::string* s : {&item.type, &item.rmf, &item.container, &item.source, &item.target}) *s = r.str();
    drag.items.push_back(std::move(item));
  }
  // Bytes left over after the last item make the whole drag invalid.
  if (!r.ok() || !r.at_end()) return std::nullopt;
  return drag;
}

}  // namespace os2::pm::drag
