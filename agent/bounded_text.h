// Copying a NUL-terminated answer into a fixed buffer: the agent's 4,096-byte
// name block and the caller's buffer of QueryPathTitle. Text that does not
// fit is cut short at a character boundary, never written past the end.
#pragma once

#include <stddef.h>

// Writes src at dst + used, cut so that dst holds at most size - 1 bytes
// and its NUL; returns the new length. size must be at least 1.
size_t append_bounded(char* dst, size_t size, size_t used, const char* src);
