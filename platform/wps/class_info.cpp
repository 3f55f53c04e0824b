// Static class information for the shell's own classes; see ClassShape in
// shell_classes.h.
#include "wps/shell_classes.h"

namespace os2::wps {

somStaticClassInfo make_class_info(const ClassShape& shape) {
  // One parent entry per class, kept for as long as the class lives.
  auto* parent = new somParentClass{shape.parent, 0, 0};
  somStaticClassInfo sci{};
  sci.layoutVersion = SOM_SCI_LAYOUT_VERSION;
  sci.className = shape.name;
  sci.majorVersion = 1;
  sci.minorVersion = 2;
  sci.instanceDataSize = static_cast<ULONG>(shape.instance_data_size);
  sci.parentCount = 1;
  sci.parents = parent;
  sci.maxMethods = static_cast<ULONG>(shape.new_method_count);
  sci.newMethodCount = static_cast<ULONG>(shape.new_method_count);
  sci.newMethods = shape.new_methods;
  sci.overrideCount = static_cast<ULONG>(shape.override_count);
  sci.overrides = shape.overrides;
  sci.explicitMetaclass = shape.metaclass;
  sci.directInitCount = -1;
  sci.classData = static_cast<somClassDataStructure*>(shape.class_data);
  sci.cclassData = shape.cclass_data;
  return sci;
}

}  // namespace os2::wps
