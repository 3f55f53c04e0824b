// A small class library class for the tests, built as a class library
// builds one: TestFilterFolder derives from WPFolder and overrides
// wpPopulate by name, keeping only the objects whose title matches its
// pattern (removed with wpDeleteFromContent after walking the object search
// in tens), and wpDeleteFromObjUseList, counting the calls.
#pragma once

#include "os2.h"

SOMClass* TestFilterFolderNewClass(LONG major, LONG minor);

namespace wps_test {
// The pattern every TestFilterFolder filters with; empty: no filtering.
void set_test_filter(const char* pattern);
int use_list_deletions();
}  // namespace wps_test
