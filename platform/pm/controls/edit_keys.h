// The keyboard of the one-line editors: which WM_CHAR keys edit or move in
// an EditLine, and what they do. Keys it leaves (Tab, Enter, Esc, Up,
// Down, Alt combinations...) are for the control's owner.
#pragma once

#include "os2/win.h"
#include "pm/controls/edit_line.h"

namespace os2::pm::controls {

struct EditRules {
  bool editable = true;  // false: read-only, only moves, selection and copy
  bool masked = false;   // unreadable text is never copied out
  bool (*accepts)(unsigned character) = nullptr;  // typed characters allowed; null: all
};

struct KeyOutcome {
  bool taken = false;  // the key is the editor's (down or up)
  EditResult edit;     // what the key did to the text
};

// WM_CHAR's mp1 and mp2 applied to the line.
KeyOutcome apply_edit_key(EditLine& line, MPARAM mp1, MPARAM mp2, const EditRules& rules);

// The clipboard operations, also behind EM_CUT, EM_COPY, EM_CLEAR, EM_PASTE.
bool copy_selection(const EditLine& line, const EditRules& rules);
EditResult cut_selection(EditLine& line, const EditRules& rules);
EditResult paste_clipboard(EditLine& line, const EditRules& rules);

}  // namespace os2::pm::controls
