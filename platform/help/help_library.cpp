/*
 * Reads a help library into memory and indexes its panels for lookup. open() loads the whole file
 * and passes the bytes to from_bytes(), which decodes them and fills one map by number and one by
 * folded name. Both lookups then go through these maps to a position in the document's panel list.
 */
#include "help/help_library.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <vector>

#include "help/help_library_codec.h"

namespace os2::help {

std::string fold_name(std::string_view name) {
  std::string out(name);
  // The cast to unsigned char is needed because std::toupper is undefined for negative values,
  // which a plain char can hold.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

res::Result<HelpLibrary> HelpLibrary::open(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return res::Error{"cannot open " + path};
  std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return res::Error{"cannot read " + path};
  return from_bytes(data);
}

res::Result<HelpLibrary> HelpLibrary::from_bytes(std::span<const uint8_t> data) {
  auto document = decode_help_library(data);
  if (!document) return res::Error{document.error()};
  HelpLibrary library;
  library.m_document = std::move(*document);
  // The maps store positions rather than pointers, so they stay right when the library is moved or
  // copied.
  const auto& panels = library.m_document.panels;
  for (size_t i = 0; i < panels.size(); ++i) {
    // The first panel of a number or name wins, should a file repeat one.
    if (panels[i].number != 0) library.m_by_number.emplace(panels[i].number, i);
    // Panels without a name are left out of the map, so an empty name finds nothing.
    if (!panels[i].name.empty()) library.m_by_name.emplace(fold_name(panels[i].name), i);
  }
  return library;
}

// The pointer leads into this library's document and is valid only as long as the library is.
const Panel* HelpLibrary::panel(uint16_t number) const {
  auto it = m_by_number.find(number);
  return it == m_by_number.end() ? nullptr : &m_document.panels[it->second];
}

const Panel* HelpLibrary::panel(std::string_view name) const {
  auto it = m_by_name.find(fold_name(name));
  return it == m_by_name.end() ? nullptr : &m_document.panels[it->second];
}

}  // namespace os2::help
