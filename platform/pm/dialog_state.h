// What the dialog manager remembers of each dialog beyond its window: the
// frame procedure the dialog procedure replaced and the dismissal.
#pragma once

#include "pm/dialog.h"

namespace os2::pm {

void remember_dialog(HWND hwnd, PFNWP frame_proc);
void forget_dialog(HWND hwnd);
void set_dismissal(HWND hwnd, ULONG result);

}  // namespace os2::pm
