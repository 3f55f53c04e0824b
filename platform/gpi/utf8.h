// Text reaches the layer as bytes. It is decoded as UTF-8, the host's
// encoding; a byte that is not part of valid UTF-8 stands for the Latin-1
// character of the same value, so no text is ever dropped.
#pragma once

#include <string>
#include <string_view>

namespace os2::gpi {

// Decodes one character at text[pos] and advances pos past it.
char32_t next_code_point(std::string_view text, size_t& pos);

std::u32string decode_utf8(std::string_view text);

}  // namespace os2::gpi
