// See rmf.h. A small recursive-descent reader over the string; DrgVerifyRMF
// sits on top of it.
#include "pm/drag/rmf.h"

#include <cctype>

#include "os2/drg.h"
#include "pm/drag/string_handles.h"
#include "pm/messages.h"

namespace os2::pm::drag {

namespace {

class RmfReader {
 public:
  explicit RmfReader(std::string_view text) : m_text(text) {}

  std::optional<std::vector<RenderingPair>> read() {
    std::vector<RenderingPair> pairs;
    do {
      if (!read_entry(pairs)) return std::nullopt;
    } while (take(','));
    skip_blanks();
    if (m_pos != m_text.size()) return std::nullopt;
    return pairs;
  }

 private:
  // "<mech,fmt>" or "(mech,...)x(fmt,...)".
  bool read_entry(std::vector<RenderingPair>& pairs) {
    if (take('<')) {
      std::string mech = token(), fmt;
      if (mech.empty() || !take(',') || (fmt = token()).empty() || !take('>')) return false;
      pairs.push_back({mech, fmt});
      return true;
    }
    auto mechs = token_list();
    if (!mechs || !take_word('x')) return false;
    auto fmts = token_list();
    if (!fmts) return false;
    for (const auto& m : *mechs)
      for (const auto& f : *fmts) pairs.push_back({m, f});
    return true;
  }

  std::optional<std::vector<std::string>> token_list() {
    if (!take('(')) return std::nullopt;
    std::vector<std::string> tokens;
    do {
      std::string t = token();
      if (t.empty()) return std::nullopt;
      tokens.push_back(std::move(t));
    } while (take(','));
    if (!take(')')) return std::nullopt;
    return tokens;
  }

  std::string token() {
    skip_blanks();
    size_t start = m_pos;
    while (m_pos < m_text.size() && !is_delimiter(m_text[m_pos])) ++m_pos;
    return std::string(m_text.substr(start, m_pos - start));
  }

  bool take(char c) {
    skip_blanks();
    if (m_pos >= m_text.size() || m_text[m_pos] != c) return false;
    ++m_pos;
    return true;
  }
  // The product sign may be written in either case.
  bool take_word(char c) { return take(c) || take(static_cast<char>(std::toupper(static_cast<unsigned char>(c)))); }

  void skip_blanks() {
    while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos]))) ++m_pos;
  }
  static bool is_delimiter(char c) {
    return c == ',' || c == '<' || c == '>' || c == '(' || c == ')' || std::isspace(static_cast<unsigned char>(c));
  }

  std::string_view m_text;
  size_t m_pos = 0;
};

}  // namespace

std::optional<std::vector<RenderingPair>> parse_rmf(std::string_view rmf) { return RmfReader(rmf).read(); }

bool offers(const std::vector<RenderingPair>& pairs, const char* mechanism, const char* format) {
  for (const auto& pair : pairs)
    if ((!mechanism || pair.mechanism == mechanism) && (!format || pair.format == format)) return true;
  return false;
}

}  // namespace os2::pm::drag

extern "C" BOOL APIENTRY DrgVerifyRMF(PDRAGITEM pditem, PCSZ pszMech, PCSZ pszFmt) {
  using namespace os2::pm;
  if (!pditem) return fail(PMERR_INVALID_PARAMETER, FALSE);
  return guarded(BOOL{FALSE}, [&]() -> BOOL {
    auto rmf = drag::string_of(pditem->hstrRMF);
    if (!rmf) return FALSE;
    auto pairs = drag::parse_rmf(*rmf);
    return pairs && drag::offers(*pairs, pszMech, pszFmt) ? TRUE : FALSE;
  });
}
