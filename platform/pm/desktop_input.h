// Turns the Desktop's events into PM: pointer and key messages (after the
// input hooks), activation and restacking by other programs, close
// requests on our surfaces.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "desktop/desktop.h"
#include "os2/win.h"

namespace os2::pm {

// Takes every pending desktop event and delivers it. Runs on whichever
// thread pumps its queue first; messages go to their windows' queues.
void pump_desktop_events();
// Takes the Desktop's pending events for the next pump, bringing the switch
// list up to date with them now. Never call with the window lock held.
void take_desktop_events();

// Pointer messages carry this in mp2's high word.
USHORT keyboard_flags(uint32_t desktop_modifiers);

// Files dropped on one of our windows (window coordinates). The drag and
// drop service installs the handler; until then drops are ignored.
using DropHandler = std::function<void(HWND target, POINTL point, const std::vector<std::string>& paths)>;
void set_drop_handler(DropHandler handler);
// Drags: every DragOver, DragLeft and DragDropped (another program's drag
// over our windows) and DragFinished (the end of our own) goes to the
// handler the drag and drop service installs.
using DragHandler = std::function<void(const desktop::Event& event)>;
void set_drag_handler(DragHandler handler);

}  // namespace os2::pm
