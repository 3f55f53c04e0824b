/*
 * Decodes one character per call, falling back to the lead byte alone when a sequence is invalid
 * or cut short. Each call advances pos by at least one, so decode_utf8's loop ends.
 */
#include "gpi/utf8.h"

namespace os2::gpi {
namespace {

int sequence_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  // 0xc0 and 0xc1 could begin only overlong forms, so they get length 0.
  if (lead >= 0xc2 && lead <= 0xdf) return 2;
  if (lead >= 0xe0 && lead <= 0xef) return 3;
  if (lead >= 0xf0 && lead <= 0xf4) return 4;
  return 0;
}

bool is_continuation(unsigned char c) { return (c & 0xc0) == 0x80; }

}  // namespace

// pos must lie inside the text, as its byte is read unchecked.
char32_t next_code_point(std::string_view text, size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  const int length = sequence_length(lead);
  if (length <= 1 || pos + length > text.size()) {
    ++pos;
    return lead;
  }
  // Keeps the lead's payload bits: length 3 gives the mask 0x0f.
  char32_t value = lead & (0x7f >> length);
  for (int i = 1; i < length; ++i) {
    const auto c = static_cast<unsigned char>(text[pos + i]);
    if (!is_continuation(c)) {
      ++pos;
      return lead;
    }
    value = (value << 6) | (c & 0x3f);
  }
  // Overlong forms and surrogates are not characters.
  static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kMinimum[length] || (value >= 0xd800 && value <= 0xdfff) || value > 0x10ffff) {
    ++pos;
    return lead;
  }
  pos += length;
  return value;
}

std::u32string decode_utf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) out += next_code_point(text, pos);
  return out;
}

}  // namespace os2::gpi
