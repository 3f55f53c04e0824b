// The kernel's own record of a class: what it introduced (methods, instance
// data) and its layout over all its ancestors (method-table slots and data
// offsets). Built once by somBuildClass, never changed afterwards, so method
// and data resolution read it without a lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "os2/som.h"

namespace som {
struct ClassRecord;
}

// A method as its introducing class defines it. somMToken points here.
struct somMTokenImpl {
  uint32_t introducer_id;  // the introducing class's id
  uint32_t index;          // position among that class's new methods
  std::string name;
  std::string descriptor;
  somMethodPtr procedure;  // the introducer's own procedure
};

// One class's part of the instance data. somDToken points here.
struct somDTokenImpl {
  uint32_t introducer_id;
};

namespace som {

struct ClassRecord {
  uint32_t id = 0;  // registry order; indexes the layout vectors below
  std::string name;
  LONG major = 0;
  LONG minor = 0;
  const somStaticClassInfo* sci = nullptr;  // recognises a second build of the same class

  std::vector<ClassRecord*> parents;
  ClassRecord* metaclass = nullptr;
  SOMClass* class_object = nullptr;

  // What this class itself introduced.
  size_t own_data_size = 0;
  size_t own_data_align = alignof(void*);
  std::vector<std::unique_ptr<somMTokenImpl>> new_methods;
  somDTokenImpl data_token{};

  // Layout over every ancestor, self included, each once.
  std::vector<const ClassRecord*> ancestors;  // in layout order, self last
  std::vector<int32_t> slot_base;             // by class id: first slot of its methods, -1 if no ancestor
  std::vector<int32_t> data_offset;           // by class id: offset of its data in an instance
  std::vector<somMethodPtr> entries;
  size_t instance_size = sizeof(SOMAny);
  size_t instance_align = alignof(void*);

  somMethodTab mtab{};
  std::vector<somMethodTabList> parent_mtabs;

  bool descends_from(const ClassRecord& other) const {
    return other.id < slot_base.size() && slot_base[other.id] >= 0;
  }
  // The slot the token's method occupies in this class's table, or -1.
  int32_t slot_of(const somMTokenImpl& token) const {
    if (token.introducer_id >= slot_base.size() || slot_base[token.introducer_id] < 0) return -1;
    return slot_base[token.introducer_id] + static_cast<int32_t>(token.index);
  }
  // A method of this class or an ancestor, by "name" or "Class::name".
  const somMTokenImpl* find_method(std::string_view name) const;
};

// The record behind an object's class, and behind a class object.
inline ClassRecord* record_of_object(const SOMObject* obj) {
  return obj && obj->mtab ? static_cast<ClassRecord*>(obj->mtab->kernelPrivate) : nullptr;
}
ClassRecord* record_of_class(SOMClass* cls);

}  // namespace som
