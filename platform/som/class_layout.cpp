/*
 * Computes where each method and each part of the instance data lies in a class. The inherited
 * parts go in first, then the class's own part, then overrides change single slots, and last the
 * method table is pointed at the result. Slots and offsets are recorded by class id, so a token
 * resolves in any descendant by adding its index to the introducer's base.
 */
#include "som/class_layout.h"

#include <algorithm>
#include <cstddef>
#include <set>

namespace som {
namespace {

// Rounds up to a multiple of alignment, which must not be zero: 13 with alignment 8 gives 16.
size_t align_up(size_t value, size_t alignment) { return (value + alignment - 1) / alignment * alignment; }

void set_by_id(std::vector<int32_t>& table, uint32_t id, size_t value) {
  // Ids skipped by the growth read as -1, meaning no ancestor.
  if (table.size() <= id) table.resize(id + 1, -1);
  table[id] = static_cast<int32_t>(value);
}

// Appends ancestor's methods and data to rec. donor is the parent whose
// table holds ancestor's procedures as rec inherits them, or null when the
// ancestor is rec itself.
void append_part(ClassRecord& rec, const ClassRecord& ancestor, const ClassRecord* donor) {
  // The base is the table size before this ancestor's methods are added, so method index 2 lands
  // at base + 2. Taking the donor's entry, not the introducer's procedure, is what passes on a
  // parent's overrides.
  set_by_id(rec.slot_base, ancestor.id, rec.entries.size());
  for (const auto& method : ancestor.new_methods)
    rec.entries.push_back(donor ? donor->entries[donor->slot_of(*method)] : method->procedure);

  size_t offset = align_up(rec.instance_size, ancestor.own_data_align);
  set_by_id(rec.data_offset, ancestor.id, offset);
  rec.instance_size = offset + ancestor.own_data_size;
  rec.instance_align = std::max(rec.instance_align, ancestor.own_data_align);
  rec.ancestors.push_back(&ancestor);
}

Status take_data(ClassRecord& rec, const somStaticClassInfo& sci) {
  size_t align = sci.instanceDataAlignment ? sci.instanceDataAlignment : alignof(void*);
  // A power of two shares no bit with the number below it: 8 & 7 is 0, but 12 & 11 is 8 and is
  // refused. The upper limit is what calloc guarantees for the instances.
  if ((align & (align - 1)) != 0 || align > alignof(std::max_align_t))
    return Status::failure("instance data alignment " + std::to_string(align) + " is not supported");
  rec.own_data_size = sci.instanceDataSize;
  rec.own_data_align = align;
  return Status::success();
}

Status take_new_methods(ClassRecord& rec, const somStaticClassInfo& sci) {
  std::set<std::string_view> seen;
  for (ULONG i = 0; i < sci.newMethodCount; ++i) {
    const somNewMethod& m = sci.newMethods[i];
    if (!m.methodName || !*m.methodName || !m.method)
      return Status::failure("new method " + std::to_string(i) + " has no name or no procedure");
    if (!seen.insert(m.methodName).second) return Status::failure(std::string("method ") + m.methodName + " is introduced twice");
    // rec is not yet in its own ancestor list, so this finds inherited methods only; the set above
    // catches repeats within the class.
    if (rec.find_method(m.methodName))
      return Status::failure(std::string("method ") + m.methodName + " is already introduced by an ancestor");
    rec.new_methods.push_back(std::make_unique<somMTokenImpl>(
        somMTokenImpl{rec.id, i, m.methodName, m.descriptor ? m.descriptor : "", m.method}));
  }
  return Status::success();
}

}  // namespace

// If B and C both derive from A, a class with parents B and C takes A and B from B, then only C
// from C. A's slots thus hold B's procedures, even where C overrides them.
void inherit_layout(ClassRecord& rec) {
  for (const ClassRecord* parent : rec.parents)
    for (const ClassRecord* ancestor : parent->ancestors)
      if (!rec.descends_from(*ancestor)) append_part(rec, *ancestor, parent);
}

Status add_own_part(ClassRecord& rec, const somStaticClassInfo& sci) {
  if (Status s = take_data(rec, sci); !s.ok()) return s;
  if (Status s = take_new_methods(rec, sci); !s.ok()) return s;
  append_part(rec, rec, nullptr);
  // Pads only the total, so 20 bytes with alignment 8 become 24. Descendants lay out the parts
  // afresh and do not start from the padded size.
  rec.instance_size = align_up(rec.instance_size, rec.instance_align);
  return Status::success();
}

Status apply_overrides(ClassRecord& rec, const somStaticClassInfo& sci) {
  for (ULONG i = 0; i < sci.overrideCount; ++i) {
    const somOverrideMethod& o = sci.overrides[i];
    if (!o.methodName || !o.method)
      return Status::failure("override " + std::to_string(i) + " has no name or no procedure");
    const somMTokenImpl* method = rec.find_method(o.methodName);
    // A class cannot override a method it introduces itself.
    if (!method || method->introducer_id == rec.id)
      return Status::failure(std::string("override of ") + o.methodName + ": no parent introduces that method");
    // Changes this class's copy of the table; the parents keep theirs.
    rec.entries[rec.slot_of(*method)] = o.method;
  }
  return Status::success();
}

void finish_tables(ClassRecord& rec) {
  rec.data_token.introducer_id = rec.id;
  rec.mtab.classObject = rec.class_object;
  rec.mtab.instanceSize = static_cast<LONG>(rec.instance_size);
  rec.mtab.entryCount = static_cast<ULONG>(rec.entries.size());
  rec.mtab.entries = rec.entries.data();
  rec.mtab.kernelPrivate = &rec;

  // Sized in full before addresses are taken, as a later reallocation would break the next links.
  rec.parent_mtabs.resize(rec.parents.size());
  for (size_t i = 0; i < rec.parents.size(); ++i) {
    rec.parent_mtabs[i].mtab = &rec.parents[i]->mtab;
    rec.parent_mtabs[i].next = i + 1 < rec.parents.size() ? &rec.parent_mtabs[i + 1] : nullptr;
  }
}

}  // namespace som
