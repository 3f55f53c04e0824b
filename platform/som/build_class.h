// Building a class from its static information: check the information,
// find the parents and the metaclass, lay the class out, make its class
// object, fill the exported class data and run the class-init function.
// The root classes use the same steps, tied together by hand.
#pragma once

#include <memory>

#include "som/class_record.h"
#include "som/status.h"

namespace som {

// The whole build, for somBuildClass. NULL after a report.
SOMClass* build_class(const somStaticClassInfo* sci, LONG major, LONG minor);

// The steps. The caller holds the registry lock.
Status make_record(const somStaticClassInfo& sci, std::unique_ptr<ClassRecord>& out);
// Allocates rec's class object as an instance of rec.metaclass.
Status create_class_object(ClassRecord& rec);
void fill_class_data(const ClassRecord& rec, const somStaticClassInfo& sci);
// somInit on the class object, then the class-init function.
void start_class(ClassRecord& rec, const somStaticClassInfo& sci);

}  // namespace som
