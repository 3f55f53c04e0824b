// Whole writes to a file descriptor: write(2) may take less than it is
// given, or be interrupted, and the layer's files must land whole.
#pragma once

#include <cstddef>

namespace os2 {

// Writes every byte, retrying short and interrupted writes; false on an error.
bool write_all(int fd, const void* data, size_t size);

}  // namespace os2
