// Reading a help library for the help manager: open the file once, then
// look panels up by number (res=) or by name (name=, without regard to
// case, as OS/2 names compare).
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "help/help_document.h"
#include "res/result.h"

namespace os2::help {

class HelpLibrary {
 public:
  static res::Result<HelpLibrary> open(const std::string& path);
  static res::Result<HelpLibrary> from_bytes(std::span<const uint8_t> data);

  const std::string& title() const { return m_document.title; }
  const std::vector<Panel>& panels() const { return m_document.panels; }
  const Panel* panel(uint16_t number) const;
  const Panel* panel(std::string_view name) const;

 private:
  HelpDocument m_document;
  std::map<uint16_t, size_t> m_by_number;
  std::map<std::string, size_t> m_by_name;  // upper-cased
};

std::string fold_name(std::string_view name);

}  // namespace os2::help
