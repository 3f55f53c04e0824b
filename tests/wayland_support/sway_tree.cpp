// See sway_tree.h.
#include "sway_tree.h"

#include <cctype>
#include <map>
#include <memory>

#include "sway_server.h"

namespace wayland_test {

namespace {

struct Json {
  enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject } kind = Kind::kNull;
  double number = 0;
  std::string text;
  std::vector<Json> items;
  std::map<std::string, Json> fields;

  const Json* field(const std::string& name) const {
    auto it = fields.find(name);
    return it == fields.end() ? nullptr : &it->second;
  }
  int64_t integer(const std::string& name) const {
    const Json* f = field(name);
    return f && f->kind == Kind::kNumber ? static_cast<int64_t>(f->number) : 0;
  }
  std::string string(const std::string& name) const {
    const Json* f = field(name);
    return f && f->kind == Kind::kString ? f->text : "";
  }
};

class Reader {
 public:
  explicit Reader(const std::string& s) : m_s(s) {}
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
    size_t used = 0;
    try {
      out.number = std::stod(m_s.substr(m_i, 32), &used);
    } catch (...) {
      return false;
    }
    m_i += used;
    out.kind = Json::Kind::kNumber;
    return used > 0;
  }
  bool at_end() {
    skip();
    return m_i == m_s.size();
  }

 private:
  void skip() {
    while (m_i < m_s.size() && std::isspace(static_cast<unsigned char>(m_s[m_i]))) ++m_i;
  }
  bool literal(const char* word) {
    std::string w = word;
    if (m_s.compare(m_i, w.size(), w) != 0) return false;
    m_i += w.size();
    return true;
  }
  bool expect(char c) {
    skip();
    if (m_i >= m_s.size() || m_s[m_i] != c) return false;
    ++m_i;
    return true;
  }
  // Escapes other than \uXXXX are kept as their character; \u becomes '?'
  // (titles in tests are compared in UTF-8, which sway does not escape).
  bool string(std::string& out) {
    if (!expect('"')) return false;
    while (m_i < m_s.size() && m_s[m_i] != '"') {
      char c = m_s[m_i++];
      if (c == '\\' && m_i < m_s.size()) {
        c = m_s[m_i++];
        if (c == 'u') m_i += 4, c = '?';
        if (c == 'n') c = '\n';
        if (c == 't') c = '\t';
      }
      out.push_back(c);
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
      if (!string(name) || !expect(':') || !value(out.fields[name])) return false;
    } while (expect(','));
    return expect('}');
  }

  const std::string& m_s;
  size_t m_i = 0;
};

void collect(const Json& node, std::vector<SwayView>& out) {
  const Json* pid = node.field("pid");
  if (pid && pid->kind == Json::Kind::kNumber) {
    SwayView v;
    v.con_id = node.integer("id");
    v.title = node.string("name");
    v.app_id = node.string("app_id");
    v.pid = static_cast<int64_t>(pid->number);
    auto flag = [&](const char* name) {
      const Json* f = node.field(name);
      return f && f->number != 0;
    };
    v.focused = flag("focused");
    v.visible = flag("visible");
    if (const Json* rect = node.field("rect")) {
      v.x = static_cast<int32_t>(rect->integer("x")), v.y = static_cast<int32_t>(rect->integer("y"));
      v.width = static_cast<int32_t>(rect->integer("width")), v.height = static_cast<int32_t>(rect->integer("height"));
    }
    out.push_back(v);
  }
  for (const char* children : {"nodes", "floating_nodes"})
    if (const Json* list = node.field(children))
      for (const Json& child : list->items) collect(child, out);
}

}  // namespace

std::optional<std::vector<SwayView>> parse_sway_views(const std::string& tree_json) {
  Json root;
  Reader reader(tree_json);
  if (!reader.value(root) || !reader.at_end()) return std::nullopt;
  std::vector<SwayView> out;
  collect(root, out);
  return out;
}

std::optional<std::vector<SwayView>> sway_views(const SwayServer& sway) {
  auto tree = sway.message("-t get_tree -r");
  if (!tree) return std::nullopt;
  return parse_sway_views(*tree);
}

}  // namespace wayland_test
