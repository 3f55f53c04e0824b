// The switch list: this process's FCF_TASKLIST frames and the Desktop's
// other programs, in the SWBLOCK layout the product reads.
#pragma once

#include <string>

#include "os2/win.h"

namespace os2::pm {

HSWITCH add_switch_entry(HWND frame, const std::string& title);
void remove_switch_entry(HSWITCH hswitch);
void set_switch_title(HSWITCH hswitch, const std::string& title);

}  // namespace os2::pm
