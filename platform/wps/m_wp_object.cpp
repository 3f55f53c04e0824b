// M_WPObject: the metaclass of the shell's classes. Its class methods find
// an object from its handle, answer a class's default view, keep the
// class's last error and run the object search.
#include <iterator>

#include "wps/object_search.h"
#include "wps/shell_classes.h"

extern "C" {
M_WPObjectClassDataStructure M_WPObjectClassData;
somCClassDataStructure M_WPObjectCClassData;
}

namespace os2::wps {

namespace {

// One value per thread, shared by all classes: the class a method is called on is ignored, so an
// error set through one class reads back through another, but not on another thread.
thread_local ULONG t_class_error = 0;

// A null class counts as no descent, so a class object that has not been built yet is not passed
// to SOM.
bool descends(SOMClass* cls, SOMClass* ancestor) { return ancestor && cls && _somDescendedFrom(cls, ancestor); }

// The list ends at a null entry. A null list lets everything through, while a list with no classes
// in it matches nothing, and neither does a node without a face match a given list.
bool of_listed_class(ObjectNode* node, SOMClass** classes) {
  if (!classes) return true;
  for (; *classes; ++classes)
    if (node->face && _somIsA(node->face, *classes)) return true;
  return false;
}

// The folder's current contents that pass the search's criteria; with
// subfolders, the contents of the folders among them as well.
void collect(ObjectStore& store, ObjectNode& folder, SOMClass** classes, const char* title, bool subfolders,
             std::vector<ObjectNode*>& out, int depth) {
  std::vector<ObjectNode*> contents;
  {
    // The lock covers only the copy, so the class tests and the recursion run without it. The
    // copied pointers stay good because nodes live as long as the store.
    std::lock_guard lock(store.mutex());
    contents = folder.contents;
  }
  for (ObjectNode* node : contents) {
    if (of_listed_class(node, classes) && (!title || title_matches(title, node->title.c_str()))) out.push_back(node);
    // A folder is searched even when it failed the criteria itself. A shadow is not entered,
    // whatever it links to. The search does not populate subfolders, so one with no contents yet
    // adds nothing. The start folder is depth 0, and folders are entered down to depth 64.
    if (subfolders && node->kind == ObjectKind::Folder && depth < 64)
      collect(store, *node, classes, title, subfolders, out, depth + 1);
  }
}

// Hands out the next chunk; an empty one sets the "no more objects" error.
BOOL give_chunk(HFIND search, WPObject** buffer, PULONG count) {
  if (!next_chunk(search, buffer, count)) {
    set_class_error(WPERR_INVALID_OBJECT);
    return FALSE;
  }
  // With 5 objects found and chunks of 2, calls give 2, 2 and 1; the fourth gives 0 and ends the
  // walk here.
  if (*count == 0) {
    set_class_error(WPERR_OBJECT_NOT_FOUND);
    return FALSE;
  }
  return TRUE;
}

// Exceptions stop here, as in the search's first call, so that none unwinds through the SOM
// caller.
WPObject* SOMLINK mwpobject_wpclsQueryObject(M_WPObject*, HOBJECT handle) {
  try {
    ObjectStore* store = current_store();
    return store ? face_of(store->from_handle(handle)) : nullptr;
  } catch (...) {
    return nullptr;
  }
}

ULONG SOMLINK mwpobject_wpclsQueryDefaultView(M_WPObject* self) {
  // Tests descent, not identity, so a class derived from WPFolder or replacing it gets the same
  // view. A class under neither ancestor gets its settings.
  if (descends(self, _WPFolder)) return OPEN_CONTENTS;
  if (descends(self, _WPDataFile)) return OPEN_RUNNING;
  return OPEN_SETTINGS;
}

ULONG SOMLINK mwpobject_wpclsSetError(M_WPObject*, ULONG error) {
  ULONG previous = t_class_error;
  t_class_error = error;
  return previous;
}

ULONG SOMLINK mwpobject_wpclsQueryError(M_WPObject*) { return t_class_error; }

// Collects every match up front, then gives the first chunk. Matches come in folder order, with a
// subfolder's own matches right after it.
BOOL SOMLINK mwpobject_wpclsFindObjectFirst(M_WPObject*, SOMClass** classes, PHFIND phFind, PSZ title,
                                            WPFolder* folder, BOOL subfolders, PVOID, WPObject** buffer,
                                            PULONG count) {
  try {
    ObjectStore* store = current_store();
    ObjectNode* node = node_of(folder);
    if (!store || !phFind || !buffer || !count || !node || node->kind != ObjectKind::Folder) {
      set_class_error(WPERR_INVALID_OBJECT);
      return FALSE;
    }
    std::vector<ObjectNode*> found;
    collect(*store, *node, classes, title, subfolders != FALSE, found, 0);
    *phFind = begin_search(std::move(found));
    // The handle is stored before the first chunk is tried, so a search that found nothing returns
    // FALSE and still has an entry in the search table until wpclsFindObjectEnd removes it.
    return give_chunk(*phFind, buffer, count);
  } catch (...) {
    set_class_error(WPERR_INVALID_OBJECT);
    return FALSE;
  }
}

BOOL SOMLINK mwpobject_wpclsFindObjectNext(M_WPObject*, HFIND search, WPObject** buffer, PULONG count) {
  if (!buffer || !count) {
    set_class_error(WPERR_INVALID_OBJECT);
    return FALSE;
  }
  return give_chunk(search, buffer, count);
}

BOOL SOMLINK mwpobject_wpclsFindObjectEnd(M_WPObject*, HFIND search) { return end_search(search) ? TRUE : FALSE; }

const somNewMethod kNewMethods[] = {
    {"wpclsQueryObject", "::M_WPObject::wpclsQueryObject", SOM_PROC(mwpobject_wpclsQueryObject)},
    {"wpclsQueryDefaultView", "::M_WPObject::wpclsQueryDefaultView", SOM_PROC(mwpobject_wpclsQueryDefaultView)},
    {"wpclsSetError", "::M_WPObject::wpclsSetError", SOM_PROC(mwpobject_wpclsSetError)},
    {"wpclsQueryError", "::M_WPObject::wpclsQueryError", SOM_PROC(mwpobject_wpclsQueryError)},
    {"wpclsFindObjectFirst", "::M_WPObject::wpclsFindObjectFirst", SOM_PROC(mwpobject_wpclsFindObjectFirst)},
    {"wpclsFindObjectNext", "::M_WPObject::wpclsFindObjectNext", SOM_PROC(mwpobject_wpclsFindObjectNext)},
    {"wpclsFindObjectEnd", "::M_WPObject::wpclsFindObjectEnd", SOM_PROC(mwpobject_wpclsFindObjectEnd)},
};

}  // namespace

ULONG class_error() { return t_class_error; }
void set_class_error(ULONG error) { t_class_error = error; }

}  // namespace os2::wps

extern "C" SOMClass* SOMLINK M_WPObjectNewClass(LONG majorVersion, LONG minorVersion) {
  using namespace os2::wps;
  // The parent class has to exist before somBuildClass can derive from it.
  if (!SOMClassNewClass(0, 0)) return nullptr;
  static somStaticClassInfo sci =
      make_class_info({"M_WPObject", "SOMClass", 0, kNewMethods, std::size(kNewMethods), nullptr, 0, nullptr,
                       &M_WPObjectClassData, &M_WPObjectCClassData});
  return somBuildClass(1, &sci, majorVersion, minorVersion);
}
