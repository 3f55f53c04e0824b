// See rmf.h. A small recursive-descent reader over the string; DrgVerifyRMF
// sits on top of it.
#include "pm/drag/rmf.h"

#include <algorithm>
#include <cctype>

#include "os2/drg.h"
#include "pm/drag/string_handles.h"
#include "pm/messages.h"

namespace os2::pm::drag {

namespace {

// Parses a rendering string into entries and tells whether one of them pairs a given mechanism
// with a given format. The reader moves a single cursor, m_pos, over text it does not own: read()
// loops over entries, read_entry() consumes them through token() and take(), and one syntax error
// makes the whole result nullopt. DrgVerifyRMF looks up the item's string handle, parses the text
// afresh on each call and searches the entries. A reader is good for one read(), as the cursor is
// never rewound.
class RmfReader {
 public:
  explicit RmfReader(std::string_view text) : m_text(text) {}

  std::optional<std::vector<RenderingEntry>> read() {
    std::vector<RenderingEntry> entries;
    do {
      // An entry must come first and after each comma, so both "" and "<A,B>," give nullopt.
      auto entry = read_entry();
      if (!entry) return std::nullopt;
      entries.push_back(std::move(*entry));
    } while (take(','));
    // Trailing blanks are fine, but other leftovers reject the whole string: "<A,B>y" fails here
    // although its first entry was read.
    skip_blanks();
    if (m_pos != m_text.size()) return std::nullopt;
    return entries;
  }

 private:
  // "<mech,fmt>" or "(mech,...)x(fmt,...)".
  std::optional<RenderingEntry> read_entry() {
    if (take('<')) {
      std::string mech = token(), fmt;
      // Each test moves the cursor, so their left-to-right order is the grammar.
      if (mech.empty() || !take(',') || (fmt = token()).empty() || !take('>')) return std::nullopt;
      return RenderingEntry{{std::move(mech)}, {std::move(fmt)}};
    }
    auto mechs = token_list();
    if (!mechs || !take_word('x')) return std::nullopt;
    auto fmts = token_list();
    if (!fmts) return std::nullopt;
    return RenderingEntry{std::move(*mechs), std::move(*fmts)};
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

  // Gives an empty string when a delimiter or the end comes next; callers take that as a syntax
  // error. A blank ends a token, so "A B" yields "A".
  std::string token() {
    skip_blanks();
    size_t start = m_pos;
    while (m_pos < m_text.size() && !is_delimiter(m_text[m_pos])) ++m_pos;
    return std::string(m_text.substr(start, m_pos - start));
  }

  // On a mismatch only blanks have been consumed, so callers can try another character next, as
  // read_entry() does with '<' and then '('.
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

std::optional<std::vector<RenderingEntry>> parse_rmf(std::string_view rmf) { return RmfReader(rmf).read(); }

namespace {

bool lists(const std::vector<std::string>& names, const char* wanted) {
  return !wanted || std::find(names.begin(), names.end(), wanted) != names.end();
}

}  // namespace

// Both names must be found in the same entry: "<A,F>,<B,G>" does not offer A with G. The
// comparison is case-sensitive.
bool offers(const std::vector<RenderingEntry>& entries, const char* mechanism, const char* format) {
  for (const auto& entry : entries)
    if (lists(entry.mechanisms, mechanism) && lists(entry.formats, format)) return true;
  return false;
}

}  // namespace os2::pm::drag

extern "C" BOOL APIENTRY DrgVerifyRMF(PDRAGITEM pditem, PCSZ pszMech, PCSZ pszFmt) {
  using namespace os2::pm;
  if (!pditem) return fail(PMERR_INVALID_PARAMETER, FALSE);
  return guarded(BOOL{FALSE}, [&]() -> BOOL {
    auto rmf = drag::string_of(pditem->hstrRMF);
    if (!rmf) return FALSE;
    auto entries = drag::parse_rmf(*rmf);
    return entries && drag::offers(*entries, pszMech, pszFmt) ? TRUE : FALSE;
  });
}
