// The root classes' methods and their bootstrap. Each needs the other: the
// class objects of both are instances of SOMClass, and SOMClass descends
// from SOMObject. So both records are made first and their class objects
// afterwards, by the same steps somBuildClass uses.
#include "som/root_classes.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "som/build_class.h"
#include "som/class_registry.h"
#include "som/diagnostics.h"

extern "C" {
// These stay zero until fill_class_data runs in the bootstrap; before that no root method token
// can be used.
SOMObjectClassDataStructure SOMObjectClassData;
somCClassDataStructure SOMObjectCClassData;
SOMClassClassDataStructure SOMClassClassData;
somCClassDataStructure SOMClassCClassData;
}

namespace som {
namespace {

const ClassRecord* g_somclass = nullptr;  // set once by the bootstrap

// An object is itself a class when its class descends from SOMClass, which includes SOMClass.
bool is_class_object(const SOMObject* obj) {
  const ClassRecord* rec = record_of_object(obj);
  return rec && rec->descends_from(*g_somclass);
}

// ---- SOMObject ----------------------------------------------------------

void SOMLINK somobject_somInit(SOMObject*) {}
void SOMLINK somobject_somUninit(SOMObject*) {}

void SOMLINK somobject_somFree(SOMObject* self) {
  if (!self || is_class_object(self)) return;  // class objects live as long as the process
  // Runs while the object is still whole, so overrides can release what its data refers to. The
  // free below pairs with the calloc in somclass_somNew.
  _somUninit(self);
  std::free(self);
}

SOMClass* SOMLINK somobject_somGetClass(SOMObject* self) { return self->mtab->classObject; }

const char* SOMLINK somobject_somGetClassName(SOMObject* self) { return record_of_object(self)->name.c_str(); }

// Descent includes the class itself. For an object of B, derived from A, this is true for both B
// and A, while somIsInstanceOf is true for B alone.
BOOL SOMLINK somobject_somIsA(SOMObject* self, SOMClass* cls) {
  const ClassRecord* wanted = record_of_class(cls);
  return wanted && record_of_object(self)->descends_from(*wanted);
}

// Comparing addresses is enough, because a class has a single record.
BOOL SOMLINK somobject_somIsInstanceOf(SOMObject* self, SOMClass* cls) {
  const ClassRecord* wanted = record_of_class(cls);
  return wanted && record_of_object(self) == wanted;
}

BOOL SOMLINK somobject_somRespondsTo(SOMObject* self, somId method) {
  const char* name = somStringFromId(method);
  // The name may carry a class, as in "SOMObject::somFree"; then only that class's own methods
  // count.
  return name && record_of_object(self)->find_method(name) != nullptr;
}

// ---- SOMClass -------------------------------------------------------------

SOMObject* init_instance(const ClassRecord& rec, void* memory) {
  auto* object = static_cast<SOMObject*>(memory);
  // The table must be in place before somInit, which is called through it. Callers pass memory
  // already cleared.
  object->mtab = const_cast<somMethodTab*>(&rec.mtab);
  _somInit(object);
  return object;
}

// The class record behind self when instances of it may be made here;
// class objects come only from somBuildClass.
const ClassRecord* instantiable(SOMClass* self) {
  // This is the class that self stands for, not the class self is an instance of. SOMObject
  // therefore passes the test below, while SOMClass and its descendants are refused.
  const ClassRecord* rec = record_of_class(self);
  if (rec && rec->descends_from(*g_somclass)) {
    report("somNew: " + rec->name + " is a metaclass; classes are made by somBuildClass");
    return nullptr;
  }
  return rec;
}

SOMObject* SOMLINK somclass_somNew(SOMClass* self) {
  const ClassRecord* rec = instantiable(self);
  if (!rec) return nullptr;
  // Cleared memory means somInit starts from zeroed instance data. Running out of memory returns
  // null without a report.
  void* memory = std::calloc(1, rec->instance_size);
  return memory ? init_instance(*rec, memory) : nullptr;
}

// buffer must hold the class's instance size; the object is not freed by
// somFree's release but belongs to the buffer's owner.
SOMObject* SOMLINK somclass_somRenew(SOMClass* self, void* buffer) {
  const ClassRecord* rec = instantiable(self);
  if (!rec || !buffer) return nullptr;
  // Has to come before init_instance, as it would wipe the method table pointer.
  std::memset(buffer, 0, rec->instance_size);
  return init_instance(*rec, buffer);
}

const char* SOMLINK somclass_somGetName(SOMClass* self) { return record_of_class(self)->name.c_str(); }

LONG SOMLINK somclass_somGetInstanceSize(SOMClass* self) {
  return static_cast<LONG>(record_of_class(self)->instance_size);
}

// Either pointer may be null when the caller wants only the other number.
void SOMLINK somclass_somGetVersionNumbers(SOMClass* self, LONG* major, LONG* minor) {
  const ClassRecord* rec = record_of_class(self);
  if (major) *major = rec->major;
  if (minor) *minor = rec->minor;
}

BOOL SOMLINK somclass_somDescendedFrom(SOMClass* self, SOMClass* other) {
  const ClassRecord* wanted = record_of_class(other);
  return wanted && record_of_class(self)->descends_from(*wanted);
}

// Gives the first parent only, even for a class with several; SOMObject has none and yields null.
SOMClass* SOMLINK somclass_somGetParent(SOMClass* self) {
  const ClassRecord* rec = record_of_class(self);
  return rec->parents.empty() ? nullptr : rec->parents.front()->class_object;
}

// The token points into the introducing class's record, so it stays valid for the life of the
// process and works for descendants too.
somMToken SOMLINK somclass_somGetMethodToken(SOMClass* self, somId method) {
  const char* name = somStringFromId(method);
  if (!name) return nullptr;
  return const_cast<somMTokenImpl*>(record_of_class(self)->find_method(name));
}

// ---- Static information -------------------------------------------------

const somNewMethod kObjectMethods[] = {
    {"somInit", "::SOMObject::somInit", SOM_PROC(somobject_somInit)},
    {"somUninit", "::SOMObject::somUninit", SOM_PROC(somobject_somUninit)},
    {"somFree", "::SOMObject::somFree", SOM_PROC(somobject_somFree)},
    {"somGetClass", "::SOMObject::somGetClass", SOM_PROC(somobject_somGetClass)},
    {"somGetClassName", "::SOMObject::somGetClassName", SOM_PROC(somobject_somGetClassName)},
    {"somIsA", "::SOMObject::somIsA", SOM_PROC(somobject_somIsA)},
    {"somIsInstanceOf", "::SOMObject::somIsInstanceOf", SOM_PROC(somobject_somIsInstanceOf)},
    {"somRespondsTo", "::SOMObject::somRespondsTo", SOM_PROC(somobject_somRespondsTo)},
};

// The order here fixes each method's index, and fill_class_data writes the tokens in that order.
// It must match the order of the members in SOMClassClassDataStructure, as the table above must
// match its own structure.
const somNewMethod kClassMethods[] = {
    {"somNew", "::SOMClass::somNew", SOM_PROC(somclass_somNew)},
    {"somRenew", "::SOMClass::somRenew", SOM_PROC(somclass_somRenew)},
    {"somGetName", "::SOMClass::somGetName", SOM_PROC(somclass_somGetName)},
    {"somGetInstanceSize", "::SOMClass::somGetInstanceSize", SOM_PROC(somclass_somGetInstanceSize)},
    {"somGetVersionNumbers", "::SOMClass::somGetVersionNumbers", SOM_PROC(somclass_somGetVersionNumbers)},
    {"somDescendedFrom", "::SOMClass::somDescendedFrom", SOM_PROC(somclass_somDescendedFrom)},
    {"somGetParent", "::SOMClass::somGetParent", SOM_PROC(somclass_somGetParent)},
    {"somGetMethodToken", "::SOMClass::somGetMethodToken", SOM_PROC(somclass_somGetMethodToken)},
};

constexpr ULONG kObjectMethodCount = sizeof kObjectMethods / sizeof kObjectMethods[0];
constexpr ULONG kClassMethodCount = sizeof kClassMethods / sizeof kClassMethods[0];
// One pointer for the class object plus one per method. This catches a differing count, but not
// two entries swapped.
static_assert(sizeof(SOMObjectClassDataStructure) == sizeof(void*) * (1 + kObjectMethodCount));
static_assert(sizeof(SOMClassClassDataStructure) == sizeof(void*) * (1 + kClassMethodCount));

// Major version 0 accepts whatever version SOMObject has.
const somParentClass kClassParents[] = {{"SOMObject", 0, 0}};

// Made on first use, so the bootstrap never meets them uninitialised.
somStaticClassInfo& object_info() {
  // One static object, because existing_class recognises a class by the address of its
  // information; a copy would be refused as a different class.
  static somStaticClassInfo info = {
      SOM_SCI_LAYOUT_VERSION, "SOMObject", 1, 1, 0, 0, 0, nullptr,
      kObjectMethodCount, kObjectMethodCount, kObjectMethods, 0, nullptr, nullptr, nullptr, -1, nullptr,
      reinterpret_cast<somClassDataStructure*>(&SOMObjectClassData), &SOMObjectCClassData};
  return info;
}

somStaticClassInfo& class_info() {
  // The instance data is a single record pointer, filled by create_class_object and read by
  // record_of_class.
  static somStaticClassInfo info = {
      SOM_SCI_LAYOUT_VERSION, "SOMClass", 1, 1, sizeof(ClassRecord*), alignof(ClassRecord*), 1, kClassParents,
      kClassMethodCount, kClassMethodCount, kClassMethods, 0, nullptr, nullptr, nullptr, -1, nullptr,
      reinterpret_cast<somClassDataStructure*>(&SOMClassClassData), &SOMClassCClassData};
  return info;
}

// Registers the record at once, so that SOMClass finds SOMObject as its parent when its turn
// comes.
ClassRecord& add_root(const somStaticClassInfo& info) {
  std::unique_ptr<ClassRecord> rec;
  Status status = make_record(info, rec);
  if (!status.ok()) {
    // The tables above are wrong; nothing can be built without the roots.
    report("cannot build the root class " + std::string(info.className) + ": " + status.error());
    std::abort();
  }
  return registry().add(std::move(rec));
}

void bootstrap() {
  std::lock_guard lock(registry().mutex());
  ClassRecord& object = add_root(object_info());
  ClassRecord& cls = add_root(class_info());
  // make_record could choose no metaclass for either root, so both are set by hand; SOMClass is
  // its own metaclass.
  object.metaclass = &cls;
  cls.metaclass = &cls;
  // Needed before the loop, since create_class_object asks somclass_record for the id of SOMClass.
  g_somclass = &cls;
  // Both classes are filled before either is started: start_class finds somInit through
  // SOMObjectClassData.
  for (auto [rec, info] : {std::pair{&object, &object_info()}, std::pair{&cls, &class_info()}}) {
    if (!create_class_object(*rec).ok()) std::abort();
    fill_class_data(*rec, *info);
  }
  start_class(object, object_info());
  start_class(cls, class_info());
}

// Its constructor is constexpr, so the flag is ready even if another file's initialiser calls
// ensure_root_classes first.
std::once_flag g_roots_made;

// The roots exist before any class library's code runs.
[[maybe_unused]] const bool g_roots_at_load = (ensure_root_classes(), true);

}  // namespace

// Threads arriving during the bootstrap wait until it has finished. Nothing the bootstrap calls
// may come back here, as call_once would then wait for itself.
void ensure_root_classes() { std::call_once(g_roots_made, bootstrap); }

// Valid only once the bootstrap has set the pointer.
const ClassRecord& somclass_record() { return *g_somclass; }

}  // namespace som

// The bootstrap has already registered this class, so the request comes down to the version check
// in existing_class: 1.1 or major 0 yields the class object, 2.0 yields null.
extern "C" SOMClass* SOMLINK SOMObjectNewClass(LONG majorVersion, LONG minorVersion) {
  return somBuildClass(0, &som::object_info(), majorVersion, minorVersion);
}

extern "C" SOMClass* SOMLINK SOMClassNewClass(LONG majorVersion, LONG minorVersion) {
  return somBuildClass(0, &som::class_info(), majorVersion, minorVersion);
}
