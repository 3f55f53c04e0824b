// Application handles: the shell host gives one to each program it starts
// for an object (a data file handed to the Desktop's launcher), so that the
// object's running view can later be brought to the front through the
// switch list. WINHSWITCHFROMHAPP maps a handle to the switch entry of the
// program's window, once it shows one.
#pragma once

#include <cstdint>

#include "os2/base.h"

namespace os2::pm {

// A new application handle for the process the launcher started.
HAPP add_application(uint32_t pid);
// Forgets the handle; WINHSWITCHFROMHAPP then answers 0 for it.
void remove_application(HAPP happ);
// Whether `handle` is a live application handle (and so no window).
bool is_application(LHANDLE handle);
// The process the handle stands for; 0 for none.
uint32_t application_pid(HAPP happ);

}  // namespace os2::pm
