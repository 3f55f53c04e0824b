// TestFilterFolder; see test_filter_folder.h.
#include "test_filter_folder.h"

#include <string>

#include "wps/object_search.h"

namespace {

// Builds a WPFolder subclass by hand from SOM static class info, with two overrides that call on
// to the parent class. Populating lets the parent fill the folder, then searches it and deletes
// what fails the pattern; removals from use lists are counted on the way. The pattern and the
// counter are globals, shared by all folders of the class.
struct {
  SOMClass* classObject;
} TestFilterFolderClassData;
somCClassDataStructure TestFilterFolderCClassData;

std::string g_pattern;
int g_deletions = 0;

BOOL SOMLINK parent_populate(WPFolder* self, ULONG reserved, PSZ path, BOOL folders) {
  // Taken from the parent's method table; an ordinary call on self would land in the override
  // again and recurse.
  auto parent = (somTD_WPFolder_wpPopulate)somParentNumResolve(TestFilterFolderCClassData.parentMtab, 1,
                                                               WPFolderClassData.wpPopulate);
  return parent(self, reserved, path, folders);
}

// As a filtering folder does it: fill afresh, then take out what does not
// match, walking the search ten objects at a time.
BOOL SOMLINK filter_wpPopulate(WPFolder* self, ULONG reserved, PSZ path, BOOL folders) {
  if (g_pattern.empty()) return parent_populate(self, reserved, path, folders);
  _wpSetFldrFlags(self, _wpQueryFldrFlags(self) & ~ULONG{FOI_POPULATEDWITHALL | FOI_POPULATEDWITHFOLDERS});
  BOOL rc = parent_populate(self, reserved, path, folders);
  // The loop ends on the error code, not on the count, so a code left from earlier is cleared
  // first.
  _wpclsSetError(_WPObject, 0);
  HFIND search = 0;
  WPObject* found[10];
  ULONG count = 10;
  _wpclsFindObjectFirst(_WPObject, nullptr, &search, nullptr, self, FALSE, nullptr, found, &count);
  while (_wpclsQueryError(_WPObject) != WPERR_OBJECT_NOT_FOUND) {
    for (ULONG i = 0; i < count; ++i)
      if (!os2::wps::title_matches(g_pattern.c_str(), _wpQueryTitle(found[i]))) _wpDeleteFromContent(self, found[i]);
    // The search writes the number found into count, so the array's capacity goes back in before
    // the next call.
    count = 10;
    _wpclsFindObjectNext(_WPObject, search, found, &count);
  }
  _wpclsFindObjectEnd(_WPObject, search);
  return rc;
}

BOOL SOMLINK filter_wpDeleteFromObjUseList(WPObject* self, PUSEITEM item) {
  ++g_deletions;
  auto parent = (somTD_WPObject_wpDeleteFromObjUseList)somParentNumResolve(
      TestFilterFolderCClassData.parentMtab, 1, WPObjectClassData.wpDeleteFromObjUseList);
  return parent(self, item);
}

const somOverrideMethod kOverrides[] = {
    {"WPFolder::wpPopulate", SOM_PROC(filter_wpPopulate)},
    {"WPObject::wpDeleteFromObjUseList", SOM_PROC(filter_wpDeleteFromObjUseList)},
};
const somParentClass kParents[] = {{"WPFolder", 1, 2}};

// The 2 before kOverrides is that table's length and has to change with it.
somStaticClassInfo g_info = {
    SOM_SCI_LAYOUT_VERSION, "TestFilterFolder", 1, 2, 0, 0, 1, kParents, 0, 0, nullptr, 2, kOverrides, nullptr,
    nullptr, -1, nullptr, reinterpret_cast<somClassDataStructure*>(&TestFilterFolderClassData),
    &TestFilterFolderCClassData};

}  // namespace

SOMClass* TestFilterFolderNewClass(LONG major, LONG minor) {
  if (!WPFolderNewClass(1, 2)) return nullptr;
  return somBuildClass(1, &g_info, major, minor);
}

namespace wps_test {
// The pattern must not be null, as a std::string is assigned from it.
void set_test_filter(const char* pattern) { g_pattern = pattern; }
int use_list_deletions() { return g_deletions; }
}  // namespace wps_test
