// Building the shell's classes, class replacement and the faces of the
// store's nodes; see shell_classes.h.
#include "wps/shell_classes.h"

#include <map>
#include <mutex>

namespace os2::wps {

namespace {

// Creates and frees the SOM objects that stand for store nodes, and keeps the replacements that
// decide their class. The store gets make_face and release_face through shell_faces; make_face
// asks class_for for the class, then links object and node to each other. The mutex guards the
// replacement map. The shell classes have to be built before a face can be made.
std::mutex g_replacement_mutex;
std::map<std::string, SOMClass*> g_replacements;  // replaced class name -> the class made instead

SOMClass* base_class(ObjectKind kind) {
  switch (kind) {
    case ObjectKind::Folder: return _WPFolder;
    case ObjectKind::Shadow: return _WPShadow;
    case ObjectKind::DataFile: return _WPDataFile;
  }
  return nullptr;
}

// The class whose instances stand for `kind`, following replacements (a
// replacement may itself be replaced).
SOMClass* class_for(ObjectKind kind) {
  SOMClass* cls = base_class(kind);
  std::lock_guard lock(g_replacement_mutex);
  // The limit of 16 hops ends the walk when entries form a loop, for instance a class entered as
  // its own replacement.
  for (int hops = 0; cls && hops < 16; ++hops) {
    auto it = g_replacements.find(_somGetName(cls));
    if (it == g_replacements.end()) break;
    cls = it->second;
  }
  return cls;
}

SOMObject* make_face(ObjectNode& node) {
  SOMClass* cls = class_for(node.kind);
  if (!cls) return nullptr;
  SOMObject* face = _somNew(cls);
  if (!face) return nullptr;
  // WPObject's token finds the data in an instance of a derived class too, so replacements need no
  // special case.
  auto* data = static_cast<WPObjectData*>(somDataResolve(face, WPObjectCClassData.instanceDataToken));
  data->node = &node;
  node.face = face;
  // Runs after both links are set, since an override may call methods that need the node.
  _wpInitData(face);
  return face;
}

void release_face(SOMObject* face) {
  // Cleared before the free, so a method called while the object is torn down finds no node and
  // returns its fallback.
  if (auto* data = static_cast<WPObjectData*>(somDataResolve(face, WPObjectCClassData.instanceDataToken)))
    data->node = nullptr;
  _somFree(face);
}

}  // namespace

bool build_shell_classes() {
  return WPObjectNewClass(1, 2) && WPDataFileNewClass(1, 2) && WPFolderNewClass(1, 2) && WPShadowNewClass(1, 2);
}

bool set_class_replacement(const std::string& replaced, const std::string& replacement) {
  SOMClass* old_class = somFindClass(replaced.c_str(), 0, 0);
  SOMClass* new_class = somFindClass(replacement.c_str(), 0, 0);
  // Descent from the replaced class keeps its methods and WPObject's data available in the new
  // instances. Faces already made keep their class.
  if (!old_class || !new_class || !_somDescendedFrom(new_class, old_class)) return false;
  std::lock_guard lock(g_replacement_mutex);
  g_replacements[replaced] = new_class;
  return true;
}

void clear_class_replacements() {
  std::lock_guard lock(g_replacement_mutex);
  g_replacements.clear();
}

ObjectStore::FaceMaker shell_faces() { return {make_face, release_face}; }

}  // namespace os2::wps

extern "C" SOMAny* APIENTRY WpsObjectFromRecord(ULONG ulRecordId) {
  try {
    os2::wps::ObjectStore* store = os2::wps::current_store();
    return store ? os2::wps::face_of(store->from_record(ulRecordId)) : nullptr;
  } catch (...) {
    return nullptr;
  }
}
