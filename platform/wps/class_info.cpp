// Static class information for the shell's own classes; see ClassSpec in
// shell_classes.h.
#include "wps/shell_classes.h"

namespace os2::wps {

somStaticClassInfo make_class_info(const ClassSpec& spec) {
  // One parent entry per class, kept for as long as the class lives.
  auto* parent = new somParentClass{spec.parent, 0, 0};
  somStaticClassInfo sci{};
  sci.layoutVersion = SOM_SCI_LAYOUT_VERSION;
  sci.className = spec.name;
  sci.majorVersion = 1;
  sci.minorVersion = 2;
  sci.instanceDataSize = static_cast<ULONG>(spec.instance_data_size);
  sci.parentCount = 1;
  sci.parents = parent;
  sci.maxMethods = static_cast<ULONG>(spec.new_method_count);
  sci.newMethodCount = static_cast<ULONG>(spec.new_method_count);
  sci.newMethods = spec.new_methods;
  sci.overrideCount = static_cast<ULONG>(spec.override_count);
  sci.overrides = spec.overrides;
  sci.explicitMetaclass = spec.metaclass;
  sci.directInitCount = -1;
  sci.classData = static_cast<somClassDataStructure*>(spec.class_data);
  sci.cclassData = spec.cclass_data;
  return sci;
}

}  // namespace os2::wps
