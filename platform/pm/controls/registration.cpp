// The layer's control classes are registered when the library loads, as
// PM's are there before a program starts. A new class adds its line here.
#include "pm/controls/control_support.h"
#include "pm/controls/frame_controls.h"

namespace os2::pm::controls {

namespace {

bool register_all() {
  register_button_class();
  register_static_class();
  register_entry_field_class();
  register_list_box_class();
  register_spin_button_class();
  register_notebook_class();
  register_menu_class();
  register_title_bar_class();
  register_frame_button_classes();
  return true;
}

const bool g_registered = register_all();

}  // namespace

}  // namespace os2::pm::controls
