// Placeholder until the class is written; registration calls it already.
#include "pm/controls/control_support.h"

namespace os2::pm::controls {

void register_list_box_class() {}

}  // namespace os2::pm::controls
