// The dialog manager: dialogs built from resource templates, their modal
// loop, and the keyboard order of dialog items. A dialog is a WC_FRAME
// window whose procedure is the caller's dialog procedure; WinDefDlgProc
// passes what it leaves to the frame's own procedure.
#pragma once

#include <optional>
#include <vector>

#include "os2/controls.h"
#include "res/resource_types.h"

namespace os2::pm {

// Builds a dialog and its controls from a template: the frame at the
// template's place (dialog units of the template's font), the controls at
// the bottom of the z-order in template order, then WM_INITDLG. Returns 0
// (with the last error set) when a window could not be made.
HWND create_dialog(HWND parent, HWND owner, PFNWP dialog_proc, const res::DialogTemplate& dialog,
                   PVOID create_params);

// Whether the window was made as a dialog, and its dismissal.
bool is_dialog(HWND hwnd);
struct Dismissal {
  bool dismissed = false;
  ULONG result = 0;
};
Dismissal dialog_dismissal(HWND hwnd);

// The procedure the dialog frame had before the dialog procedure replaced it.
PFNWP dialog_frame_proc(HWND hwnd);

// The direct child of `dialog` that holds `hwnd` (hwnd itself when it is
// one), or 0.
HWND dialog_item_of(HWND dialog, HWND hwnd);

// Every item of the group `item` belongs to, hidden and disabled ones too.
std::vector<HWND> group_members(HWND dialog, HWND item);

// Dialog-order moves, the core of WinEnumDlgItem.
HWND enum_dialog_item(HWND dialog, HWND item, ULONG code);

// The dialog's keyboard handling (Tab, arrows, Enter, Esc, mnemonics);
// true when the key was used.
bool dialog_key(HWND dialog, USHORT flags, USHORT character, USHORT virtual_key);

}  // namespace os2::pm
