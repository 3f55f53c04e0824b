/*
 * Turns a class's static information into a registered, working class. The checks and the layout
 * fill a private record first, so a failure there leaves the registry and the exported class data
 * untouched. Then the class object is allocated, the record is registered, the exported structures
 * are filled and the init code runs, in that order, because each step reads what the one before it
 * set. Class objects and exported tokens point into the record, which therefore has to stay at one
 * address.
 */
#include "som/build_class.h"

#include <cstddef>
#include <cstdlib>

#include "som/class_layout.h"
#include "som/class_registry.h"
#include "som/diagnostics.h"
#include "som/root_classes.h"

namespace som {
namespace {

// Rejects counts without their tables before the later steps index them.
Status check_info(const somStaticClassInfo& sci) {
  if (sci.layoutVersion != SOM_SCI_LAYOUT_VERSION)
    return Status::failure("static class information layout " + std::to_string(sci.layoutVersion) + " is not supported");
  if (sci.parentCount < 0 || (sci.parentCount > 0 && !sci.parents)) return Status::failure("bad parent list");
  if (sci.newMethodCount > 0 && !sci.newMethods) return Status::failure("bad new-method table");
  if (sci.newMethodCount > sci.maxMethods)
    return Status::failure(std::to_string(sci.newMethodCount) + " new methods exceed the maximum of " +
                           std::to_string(sci.maxMethods));
  if (sci.overrideCount > 0 && !sci.overrides) return Status::failure("bad override table");
  if (!sci.classData || !sci.cclassData) return Status::failure("no class data to fill");
  // Both -1 and 0 are accepted and leave the loop in check_direct_inits empty; the root classes
  // pass -1.
  if (sci.directInitCount < -1 || (sci.directInitCount > 0 && !sci.directInitClasses))
    return Status::failure("bad list of classes initialised directly");
  return Status::success();
}

// Keeps the parents in the order given, since inherit_layout lets the first one decide slots and
// offsets. A parent must already be registered; it is not built on demand here.
Status find_parents(ClassRecord& rec, const somStaticClassInfo& sci) {
  for (LONG i = 0; i < sci.parentCount; ++i) {
    const somParentClass& wanted = sci.parents[i];
    if (!wanted.className) return Status::failure("parent " + std::to_string(i + 1) + " has no name");
    ClassRecord* parent = registry().find(wanted.className);
    if (!parent) return Status::failure(std::string("parent class ") + wanted.className + " does not exist");
    if (!version_satisfies(*parent, wanted.majorVersion, wanted.minorVersion))
      return Status::failure(std::string("parent class ") + wanted.className + " is version " +
                             version_text(parent->major, parent->minor) + ", not " +
                             version_text(wanted.majorVersion, wanted.minorVersion));
    for (const ClassRecord* other : rec.parents)
      if (other == parent) return Status::failure(std::string("parent class ") + wanted.className + " is named twice");
    rec.parents.push_back(parent);
  }
  // No parents: SOMObject, unless this is SOMObject itself.
  if (rec.parents.empty())
    if (ClassRecord* root = registry().find("SOMObject")) rec.parents.push_back(root);
  // While SOMObject itself is being built the lookup above finds nothing, so its parent list stays
  // empty.
  return Status::success();
}

Status check_direct_inits(const ClassRecord& rec, const somStaticClassInfo& sci) {
  // somInit runs through the method table and each override calls its
  // parent's; the list only has to name parents.
  for (LONG i = 0; i < sci.directInitCount; ++i) {
    const char* name = sci.directInitClasses[i];
    bool is_parent = false;
    for (const ClassRecord* parent : rec.parents) is_parent |= name && parent->name == name;
    if (!is_parent) return Status::failure(std::string("class initialised directly is no parent: ") + (name ? name : "(null)"));
  }
  return Status::success();
}

// The explicit metaclass, or the parents' metaclass that descends from all
// the others; either way it must descend from every parent's metaclass, so
// that class methods inherited from a parent still work on this class.
Status choose_metaclass(ClassRecord& rec, const somStaticClassInfo& sci) {
  // Stays null while the roots are made, as no parent has a metaclass yet; bootstrap sets it
  // afterwards.
  ClassRecord* chosen = nullptr;
  if (sci.explicitMetaclass) {
    chosen = registry().find(sci.explicitMetaclass);
    const ClassRecord* root = registry().find("SOMClass");
    if (!chosen || !root || !chosen->descends_from(*root))
      return Status::failure(std::string("metaclass ") + sci.explicitMetaclass + " does not exist or is no metaclass");
  } else {
    // The choice moves only to a metaclass that descends from the current one. With parents whose
    // metaclasses are M and N, N derived from M, it goes from M to N. Unrelated metaclasses leave
    // the first in place, and the loop below then refuses the class.
    for (ClassRecord* parent : rec.parents)
      if (parent->metaclass && (!chosen || parent->metaclass->descends_from(*chosen))) chosen = parent->metaclass;
  }
  for (const ClassRecord* parent : rec.parents)
    if (parent->metaclass && chosen && !chosen->descends_from(*parent->metaclass))
      return Status::failure("metaclass " + chosen->name + " does not descend from " + parent->metaclass->name +
                             ", the metaclass of " + parent->name);
  rec.metaclass = chosen;
  return Status::success();
}

// Answers a repeated build request. The class counts as the same only if the static information is
// at the same address, so equal contents elsewhere are refused.
SOMClass* existing_class(const ClassRecord& rec, const somStaticClassInfo& sci, LONG major, LONG minor) {
  if (rec.sci != &sci) {
    report("cannot build " + rec.name + ": a different class of that name exists");
    return nullptr;
  }
  if (!version_satisfies(rec, major, minor)) {
    report("class " + rec.name + " is version " + version_text(rec.major, rec.minor) + ", not " +
           version_text(major, minor));
    return nullptr;
  }
  return rec.class_object;
}

}  // namespace

// Does all the work that can fail on bad input, and sets out only on success. A failed attempt
// still uses up an id, which leaves a gap that the tables indexed by id mark with -1.
Status make_record(const somStaticClassInfo& sci, std::unique_ptr<ClassRecord>& out) {
  if (Status s = check_info(sci); !s.ok()) return s;
  auto rec = std::make_unique<ClassRecord>();
  rec->id = registry().next_id();
  rec->name = sci.className;
  rec->major = sci.majorVersion;
  rec->minor = sci.minorVersion;
  rec->sci = &sci;
  if (Status s = find_parents(*rec, sci); !s.ok()) return s;
  if (Status s = check_direct_inits(*rec, sci); !s.ok()) return s;
  if (Status s = choose_metaclass(*rec, sci); !s.ok()) return s;
  // The order matters from here: new methods are checked against the inherited ones, overrides
  // need the slots to exist, and finish_tables stores a raw pointer to the entries, which must not
  // grow afterwards.
  inherit_layout(*rec);
  if (Status s = add_own_part(*rec, sci); !s.ok()) return s;
  if (Status s = apply_overrides(*rec, sci); !s.ok()) return s;
  finish_tables(*rec);
  out = std::move(rec);
  return Status::success();
}

// rec.metaclass must be set, and it must descend from SOMClass for the offset lookup below to
// hold.
Status create_class_object(ClassRecord& rec) {
  const ClassRecord& meta = *rec.metaclass;
  void* memory = std::calloc(1, meta.instance_size);
  if (!memory) return Status::failure("no memory for the class object");
  auto* object = static_cast<SOMClass*>(memory);
  object->mtab = const_cast<somMethodTab*>(&meta.mtab);
  // SOMClass's part of the new object holds the pointer back to the record, which record_of_class
  // reads. Its offset comes from the metaclass's own layout.
  auto* part = static_cast<char*>(memory) + meta.data_offset[somclass_record().id];
  *reinterpret_cast<ClassRecord**>(part) = &rec;
  rec.class_object = object;
  // finish_tables ran while class_object was still null, so the method table gets the pointer
  // here.
  rec.mtab.classObject = object;
  return Status::success();
}

void fill_class_data(const ClassRecord& rec, const somStaticClassInfo& sci) {
  // Written member by member: each class declares its own structure of the
  // same layout as somClassDataStructure.
  auto* base = reinterpret_cast<char*>(sci.classData);
  *reinterpret_cast<SOMClass**>(base) = rec.class_object;
  auto* tokens = reinterpret_cast<somMToken*>(base + offsetof(somClassDataStructure, tokens));
  // The exported structure has room for maxMethods tokens, and the unused ones become null: with 2
  // new methods and a maximum of 4, tokens 2 and 3 are null.
  for (ULONG i = 0; i < sci.maxMethods; ++i) tokens[i] = i < rec.new_methods.size() ? rec.new_methods[i].get() : nullptr;

  sci.cclassData->parentMtab = rec.parent_mtabs.empty() ? nullptr : const_cast<somMethodTabList*>(rec.parent_mtabs.data());
  sci.cclassData->instanceDataToken = const_cast<somDTokenImpl*>(&rec.data_token);
}

// Calls somInit from the metaclass's table, so a metaclass's override runs on its new class
// object. SOMObjectClassData must be filled by then, as the slot is found through its somInit
// token.
void start_class(ClassRecord& rec, const somStaticClassInfo& sci) {
  const somMTokenImpl* init = SOMObjectClassData.somInit;
  auto proc = reinterpret_cast<somTD_SOMObject_somInit>(rec.metaclass->entries[rec.metaclass->slot_of(*init)]);
  proc(rec.class_object);
  if (sci.classInit) sci.classInit(rec.class_object);
}

SOMClass* build_class(const somStaticClassInfo* sci, LONG major, LONG minor) {
  // Comes before the lock because bootstrap takes the same lock inside call_once. In the other
  // order, one thread could hold the lock and wait for the bootstrap while another runs the
  // bootstrap and waits for the lock.
  ensure_root_classes();
  if (!sci || !sci->className || !*sci->className) {
    report("somBuildClass: no class information or no class name");
    return nullptr;
  }
  std::lock_guard lock(registry().mutex());
  if (const ClassRecord* existing = registry().find(sci->className)) return existing_class(*existing, *sci, major, minor);

  std::unique_ptr<ClassRecord> built;
  Status status = make_record(*sci, built);
  // Checked before the class object is allocated, so a refused version has only the record to
  // drop.
  if (status.ok() && !version_satisfies(*built, major, minor))
    status = Status::failure("it is version " + version_text(built->major, built->minor) + ", not " +
                             version_text(major, minor));
  if (status.ok()) status = create_class_object(*built);
  if (!status.ok()) {
    report(std::string("cannot build ") + sci->className + ": " + status.error());
    return nullptr;
  }
  // Registered before any init code runs: a nested request for this class on the same thread then
  // finds the record and gets its class object instead of building it again.
  ClassRecord& rec = registry().add(std::move(built));
  fill_class_data(rec, *sci);
  start_class(rec, *sci);
  return rec.class_object;
}

}  // namespace som
