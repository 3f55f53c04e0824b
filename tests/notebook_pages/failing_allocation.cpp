// See failing_allocation.h. Only calls linked into this binary reach the
// wrapper; the layer's shared library and the C++ runtime are not affected.
#include "failing_allocation.h"

#include <stddef.h>

extern "C" void* __real_calloc(size_t count, size_t size);

namespace {
bool g_failing = false;
int g_refused = 0;
}  // namespace

extern "C" void* __wrap_calloc(size_t count, size_t size) {
  if (g_failing) {
    ++g_refused;
    return nullptr;
  }
  return __real_calloc(count, size);
}

namespace pages_test {

FailingAllocation::FailingAllocation() {
  g_refused = 0;
  g_failing = true;
}

FailingAllocation::~FailingAllocation() { g_failing = false; }

int FailingAllocation::refused() const { return g_refused; }

}  // namespace pages_test
