// Builds the classes registered in the system profile: each module is
// loaded along the library path and its <Class>NewClass export is called,
// which builds the class (running its class-init function, so a class
// library can start work inside the shell). Replacements are then put in
// force for the classes the shell makes objects of.
#pragma once

namespace os2::wps {

// Problems are reported on standard error; a class that cannot be built
// is left out and the rest still load.
void load_registered_classes();

}  // namespace os2::wps
