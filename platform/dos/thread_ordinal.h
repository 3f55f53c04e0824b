// The ordinal of the calling thread as the TIB reports it: 1 for the
// process's main thread, and for others a number handed out on first use,
// unless the code that started the thread set it already (DosCreateThread
// sets its TID).
#pragma once

#include <cstdint>

namespace os2 {
uint32_t thread_ordinal();
void set_thread_ordinal(uint32_t ordinal);
// A fresh ordinal for a thread about to start, never 1 and never reused.
uint32_t allocate_thread_ordinal();
}  // namespace os2
