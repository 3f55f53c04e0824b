// The kernel's C entry points: each checks its arguments and forwards to
// the records; nothing thrown inside gets out.
#include <mutex>
#include <new>

#include "som/build_class.h"
#include "som/class_registry.h"
#include "som/diagnostics.h"
#include "som/root_classes.h"

namespace {

// Building the message allocates, and the callers are C entry points, so an exception here costs
// the report and not the call.
void report_unresolved(const som::ClassRecord* rec, somMToken token) {
  try {
    som::report("no method " + (token ? token->name : std::string("(null token)")) + " in class " + rec->name);
  } catch (...) {
  }
}

// A null record, a null token and a class without the method all end in null. The null record is
// the one case that is not reported, since there is no class to name.
somMethodPtr resolve_in(const som::ClassRecord* rec, somMToken token) {
  int32_t slot = rec && token ? rec->slot_of(*token) : -1;
  if (slot < 0) {
    if (rec) report_unresolved(rec, token);
    return nullptr;
  }
  return rec->entries[static_cast<size_t>(slot)];
}

}  // namespace

extern "C" {

SOMClass* SOMLINK somBuildClass(ULONG /*inheritMask*/, somStaticClassInfo* sci, LONG majorVersion, LONG minorVersion) {
  try {
    return som::build_class(sci, majorVersion, minorVersion);
  } catch (const std::bad_alloc&) {
    som::report("somBuildClass: out of memory");
    return nullptr;
  }
}

SOMClass* SOMLINK somFindClass(const char* className, LONG majorVersion, LONG minorVersion) {
  if (!className) return nullptr;
  som::ensure_root_classes();
  std::lock_guard lock(som::registry().mutex());
  const som::ClassRecord* rec = som::registry().find(className);
  // A class whose version does not satisfy the request gives null, just like an unknown name.
  return rec && som::version_satisfies(*rec, majorVersion, minorVersion) ? rec->class_object : nullptr;
}

somMethodPtr SOMLINK somResolve(SOMObject* obj, somMToken token) {
  return resolve_in(som::record_of_object(obj), token);
}

somMethodPtr SOMLINK somParentNumResolve(somMethodTabs parentMtabs, int parentNum, somMToken token) {
  // Parents count from 1, so 2 follows one next link. Zero, a negative number or one past the end
  // of the list gives null.
  somMethodTabList* entry = parentNum >= 1 ? parentMtabs : nullptr;
  for (int i = 1; entry && i < parentNum; ++i) entry = entry->next;
  const auto* rec = entry && entry->mtab ? static_cast<const som::ClassRecord*>(entry->mtab->kernelPrivate) : nullptr;
  return resolve_in(rec, token);
}

void* SOMLINK somDataResolve(SOMObject* obj, somDToken token) {
  const som::ClassRecord* rec = som::record_of_object(obj);
  // The token's introducer_id indexes data_offset. An id beyond the table, or a negative offset,
  // means there is no such data in this object.
  if (!rec || !token || token->introducer_id >= rec->data_offset.size()) return nullptr;
  int32_t offset = rec->data_offset[token->introducer_id];
  return offset < 0 ? nullptr : reinterpret_cast<char*>(obj) + offset;
}

}  // extern "C"
