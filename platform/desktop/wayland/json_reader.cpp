// See json_reader.h.
#include "desktop/wayland/json_reader.h"

#include <cctype>
#include <charconv>

namespace os2::desktop::wayland {

const Json* Json::field(std::string_view name) const {
  auto it = fields.find(name);
  return it == fields.end() ? nullptr : &it->second;
}

int64_t Json::integer(std::string_view name) const {
  const Json* f = field(name);
  return f && f->kind == Kind::kNumber ? static_cast<int64_t>(f->number) : 0;
}

std::string Json::string(std::string_view name) const {
  const Json* f = field(name);
  return f && f->kind == Kind::kString ? f->text : "";
}

bool Json::flag(std::string_view name) const {
  const Json* f = field(name);
  return f && f->kind == Kind::kBool && f->number != 0;
}

namespace {

void append_utf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

class Reader {
 public:
  explicit Reader(std::string_view s) : m_s(s) {}

  bool value(Json& out) {
    skip();
    if (m_i >= m_s.size()) return false;
    char c = m_s[m_i];
    if (c == '{') return object(out);
    if (c == '[') return array(out);
    if (c == '"') return out.kind = Json::Kind::kString, string(out.text);
    if (literal("true")) return out.kind = Json::Kind::kBool, out.number = 1, true;
    if (literal("false")) return out.kind = Json::Kind::kBool, true;
    if (literal("null")) return true;
    return number(out);
  }
  bool at_end() {
    skip();
    return m_i == m_s.size();
  }

 private:
  void skip() {
    while (m_i < m_s.size() && std::isspace(static_cast<unsigned char>(m_s[m_i]))) ++m_i;
  }
  bool literal(std::string_view word) {
    if (m_s.substr(m_i, word.size()) != word) return false;
    m_i += word.size();
    return true;
  }
  bool expect(char c) {
    skip();
    if (m_i >= m_s.size() || m_s[m_i] != c) return false;
    ++m_i;
    return true;
  }
  bool number(Json& out) {
    const char* begin = m_s.data() + m_i;
    auto [end, ec] = std::from_chars(begin, m_s.data() + m_s.size(), out.number);
    if (ec != std::errc() || end == begin) return false;
    m_i += static_cast<size_t>(end - begin);
    out.kind = Json::Kind::kNumber;
    return true;
  }
  // \uXXXX of the basic plane becomes UTF-8; a surrogate pair's halves
  // each become U+FFFD (sway sends text as UTF-8 and escapes only
  // control characters).
  bool string(std::string& out) {
    if (!expect('"')) return false;
    while (m_i < m_s.size() && m_s[m_i] != '"') {
      char c = m_s[m_i++];
      if (c != '\\') {
        out.push_back(c);
        continue;
      }
      if (m_i >= m_s.size()) return false;
      c = m_s[m_i++];
      switch (c) {
        case 'n': out.push_back('\n'); break;
        case 't': out.push_back('\t'); break;
        case 'r': out.push_back('\r'); break;
        case 'b': out.push_back('\b'); break;
        case 'f': out.push_back('\f'); break;
        case 'u': {
          uint32_t code = 0;
          if (m_i + 4 > m_s.size()) return false;
          auto [end, ec] = std::from_chars(m_s.data() + m_i, m_s.data() + m_i + 4, code, 16);
          if (ec != std::errc() || end != m_s.data() + m_i + 4) return false;
          m_i += 4;
          append_utf8(out, code >= 0xD800 && code < 0xE000 ? 0xFFFD : code);
          break;
        }
        default: out.push_back(c); break;
      }
    }
    return expect('"');
  }
  bool array(Json& out) {
    out.kind = Json::Kind::kArray;
    expect('[');
    if (expect(']')) return true;
    do {
      out.items.emplace_back();
      if (!value(out.items.back())) return false;
    } while (expect(','));
    return expect(']');
  }
  bool object(Json& out) {
    out.kind = Json::Kind::kObject;
    expect('{');
    if (expect('}')) return true;
    do {
      std::string name;
      skip();
      if (!string(name) || !expect(':')) return false;
      Json& slot = out.fields[name];
      slot = Json{};
      if (!value(slot)) return false;
    } while (expect(','));
    return expect('}');
  }

  std::string_view m_s;
  size_t m_i = 0;
};

}  // namespace

std::optional<Json> parse_json(std::string_view text) {
  Json root;
  Reader reader(text);
  if (!reader.value(root) || !reader.at_end()) return std::nullopt;
  return root;
}

}  // namespace os2::desktop::wayland
