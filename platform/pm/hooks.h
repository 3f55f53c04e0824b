// WinSetHook's hook chains. HK_INPUT sees every pointer and key event the
// Desktop delivers, system-wide, before dispatch; HK_SENDMSG sees every
// sent message and the restacking of any top-level window.
#pragma once

#include "os2/win.h"

namespace os2::pm {

void call_send_hooks(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, bool inter_task);
// True when a hook swallowed the message. `target_queue` is the queue of
// the window the event goes to (0 when it is not ours): queue hooks of
// other queues do not see it.
bool call_input_hooks(QMSG& qmsg, HMQ target_queue);
// A system-wide input hook of the layer's own (menu mode, moving a frame
// by the keyboard), set once for the process's life. It sees what comes
// to our windows, and does not have the desktop follow the pointer over
// the whole screen as a program's input hook does.
void set_layer_input_hook(PFNINPUTHOOK hook);

}  // namespace os2::pm
