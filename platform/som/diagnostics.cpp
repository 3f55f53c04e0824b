/*
 * Prints reports to standard error and keeps the latest per thread, so threads do not overwrite
 * each other's.
 */
#include "som/diagnostics.h"

#include <cstdio>

namespace som {
namespace {
thread_local std::string t_last_report;
}

void report(const std::string& message) {
  t_last_report = message;
  std::fprintf(stderr, "som: %s\n", message.c_str());
}

const std::string& last_report() { return t_last_report; }

void clear_last_report() { t_last_report.clear(); }

}  // namespace som
