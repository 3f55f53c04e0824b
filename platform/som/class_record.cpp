/*
 * Finds methods by name through a class's ancestors in layout order, and class records through
 * class objects.
 */
#include "som/class_record.h"

namespace som {

const somMTokenImpl* ClassRecord::find_method(std::string_view name) const {
  // "Class::method" names the introducer; a leading "::" is a descriptor's.
  std::string_view qualifier;
  // "::SOMObject::somInit" splits into "::SOMObject" and "somInit"; the qualifier then loses its
  // leading colons.
  if (auto cut = name.rfind("::"); cut != std::string_view::npos) {
    qualifier = name.substr(0, cut);
    name = name.substr(cut + 2);
    if (qualifier.starts_with("::")) qualifier.remove_prefix(2);
  }
  for (const ClassRecord* ancestor : ancestors) {
    if (!qualifier.empty() && ancestor->name != qualifier) continue;
    for (const auto& method : ancestor->new_methods)
      if (method->name == name) return method.get();
  }
  return nullptr;
}

// Reads the pointer that create_class_object stored in SOMClass's part.
ClassRecord* record_of_class(SOMClass* cls) {
  void* part = somDataResolve(cls, SOMClassCClassData.instanceDataToken);
  return part ? *static_cast<ClassRecord**>(part) : nullptr;
}

}  // namespace som
