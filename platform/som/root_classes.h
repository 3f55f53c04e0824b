// SOMObject and SOMClass, the two classes every other class descends from
// (SOMObject) or is an instance of (SOMClass, or a metaclass below it).
// They are made when the layer is loaded.
#pragma once

#include "som/class_record.h"

namespace som {

void ensure_root_classes();
const ClassRecord& somclass_record();

}  // namespace som
