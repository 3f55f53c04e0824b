// The shell's SOM classes as the layer sees them: each object's face is an
// instance of WPFolder, WPDataFile or WPShadow (or of a class registered to
// replace one of them), and WPObject's instance data points to the
// ObjectNode behind it. The method procedures live in wp_*.cpp, one class
// per file; every procedure catches what it calls, since none may let an
// exception reach the class library that called it.
#pragma once

#include <string>

#include "os2/wps.h"
#include "wps/object_store.h"

namespace os2::wps {

// WPObject's instance data.
struct WPObjectData {
  ObjectNode* node;  // owned by the ObjectStore
};

// The node behind a face; null for anything that is no attached WPObject.
ObjectNode* node_of(SOMObject* object);
// The face of a node, or null.
inline SOMObject* face_of(ObjectNode* node) { return node ? node->face : nullptr; }

// Builds the metaclass and the five classes; false when one fails.
bool build_shell_classes();

// Objects of `replaced` are made as instances of `replacement` from now on,
// when `replacement` descends from it (a replacement of WPObject itself
// only has its class built: the shell makes no plain WPObjects).
bool set_class_replacement(const std::string& replaced, const std::string& replacement);
void clear_class_replacements();

// The store's face maker: instances of the class for the node's kind.
ObjectStore::FaceMaker shell_faces();

// The WPObject class's last error, per thread (wpclsSetError/QueryError).
ULONG class_error();
void set_class_error(ULONG error);

// What differs between the shell's classes; make_class_info turns it into
// the static class information (kept in a static by each NewClass, since
// the kernel remembers it).
struct ClassShape {
  const char* name;
  const char* parent;  // the one parent, of any version
  size_t instance_data_size;
  const somNewMethod* new_methods;
  size_t new_method_count;
  const somOverrideMethod* overrides;
  size_t override_count;
  const char* metaclass;  // null: the parent's
  void* class_data;       // <Class>ClassData
  somCClassDataStructure* cclass_data;
};
somStaticClassInfo make_class_info(const ClassShape& shape);

// Runs a method body behind the SOM boundary: `fallback` when there is no
// store, no node, or something threw.
template <typename Result, typename Body>
Result with_node(SOMObject* self, Result fallback, Body body) {
  try {
    ObjectStore* store = current_store();
    ObjectNode* node = node_of(self);
    if (!store || !node) return fallback;
    return body(*store, *node);
  } catch (...) {
    return fallback;
  }
}

}  // namespace os2::wps
