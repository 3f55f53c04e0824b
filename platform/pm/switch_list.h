// The switch list: this process's FCF_TASKLIST frames and the Desktop's
// other programs, in the SWBLOCK layout the product reads.
#pragma once

#include <string>
#include <vector>

#include "desktop/desktop.h"
#include "os2/win.h"

namespace os2::pm {

HSWITCH add_switch_entry(HWND frame, const std::string& title);
void remove_switch_entry(HSWITCH hswitch);
void set_switch_title(HSWITCH hswitch, const std::string& title);

// Brings other programs' entries in line with a batch of Desktop events
// (the first call reads every program the Desktop lists). The event taker
// calls it with each batch as it takes it, one batch at a time.
void update_foreign_entries(const std::vector<desktop::Event>& events);

}  // namespace os2::pm
