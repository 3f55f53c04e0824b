// append_bounded; see bounded_text.h.
#include "bounded_text.h"

#include <string.h>

namespace {

bool is_utf8_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

size_t append_bounded(char* dst, size_t size, size_t used, const char* src) {
  if (used >= size) used = size - 1;
  size_t room = size - 1 - used;
  size_t length = strlen(src);
  if (length > room) {
    length = room;
    // Back off to the start of a character so no sequence is left half.
    while (length > 0 && is_utf8_continuation(static_cast<unsigned char>(src[length]))) --length;
  }
  memcpy(dst + used, src, length);
  dst[used + length] = '\0';
  return used + length;
}
