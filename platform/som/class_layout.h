// Lays out a class over its ancestors: each ancestor once, first parent's
// ancestors first, in the first parent's own order, so a class shares its
// first parent's slots and data offsets. The class's own methods and data
// come last; overrides then replace inherited slots by method name.
#pragma once

#include "som/class_record.h"
#include "som/status.h"

namespace som {

// Takes in every ancestor of rec's parents, with the parent's procedures.
void inherit_layout(ClassRecord& rec);
// Records the data and new methods rec introduces, checked against what it
// inherits, and lays them out after the inherited part.
Status add_own_part(ClassRecord& rec, const somStaticClassInfo& sci);
Status apply_overrides(ClassRecord& rec, const somStaticClassInfo& sci);
// Points the method table and the parents' table list at the layout.
void finish_tables(ClassRecord& rec);

}  // namespace som
