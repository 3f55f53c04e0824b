// How the kernel reports what it cannot do: a line on standard error, and
// the calling thread's last report for the layer's own checks.
#pragma once

#include <string>

namespace som {

void report(const std::string& message);
// The calling thread's last report; empty when there was none.
const std::string& last_report();
void clear_last_report();

}  // namespace som
