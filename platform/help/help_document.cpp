/*
 * Joins a paragraph's run texts in order, adding no separators.
 */
#include "help/help_document.h"

namespace os2::help {

std::string Paragraph::text() const {
  std::string out;
  for (const Run& run : runs) out += run.text;
  return out;
}

}  // namespace os2::help
