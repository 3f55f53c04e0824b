/*
 * Keeps one error code per thread, zero until that thread sets it.
 */
#include "core/last_error.h"

namespace os2 {
namespace {
thread_local uint32_t t_last_error = 0;
}
void set_last_error(uint32_t code) { t_last_error = code; }
uint32_t last_error() { return t_last_error; }
}  // namespace os2
