// See file_dialog_template.h. Places are dialog units, origin bottom left.
#include "pm/filedlg/file_dialog_template.h"

#include "os2/controls.h"

namespace os2::pm::filedlg {

namespace {

// Builds the dialog's window tree in memory: a frame as root, with labels, fields, lists and
// buttons as its children. control() fills in one item and label() wraps it for static text. The
// ids given here are the ones the dialog procedure uses to reach its controls, so the two must
// agree.
res::DialogItem control(PCSZ window_class, const std::string& text, uint16_t id, int16_t x, int16_t y, int16_t cx,
                        int16_t cy, uint32_t style) {
  res::DialogItem item;
  // The WC_* constants are small integers carried in a pointer type, so the cast loses nothing; a
  // pointer to a real class name would not survive it.
  item.class_atom = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window_class));
  item.text = text;
  item.id = id;
  item.x = x, item.y = y, item.cx = cx, item.cy = cy;
  item.style = style | WS_VISIBLE;
  return item;
}

constexpr uint16_t kNoId = 0xffff;  // labels need none

res::DialogItem label(const std::string& text, int16_t x, int16_t y, int16_t cx) {
  return control(WC_STATIC, text, kNoId, x, y, cx, 8, SS_TEXT | DT_LEFT | DT_VCENTER | DT_MNEMONIC | WS_GROUP);
}

}  // namespace

res::DialogTemplate file_dialog_template(ULONG fl, const std::string& title, const std::string& ok_text) {
  res::DialogTemplate dialog;
  res::DialogItem& root = dialog.root;
  root.class_atom = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(WC_FRAME));
  root.text = title;
  // The lists and the folder text end at x = 288 (184 + 104 and 8 + 280), leaving the same margin
  // of 8 as on the left.
  root.cx = 296, root.cy = 196;  // the frame: the title bar takes the top 12 or so
  // No WS_VISIBLE here, unlike the children: WinFileDlg moves the dialog into place before running
  // it.
  root.style = FS_DLGBORDER | WS_CLIPSIBLINGS | WS_SAVEBITS;
  root.frame_flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER;

  // The list must allow multiple selection under the same flag that makes qualify_all keep more
  // than one name.
  const ULONG file_style = (fl & FDS_MULTIPLESEL ? LS_MULTIPLESEL : 0) | LS_HORZSCROLL | WS_TABSTOP | WS_GROUP;
  auto& items = root.children;
  items.push_back(label(fl & FDS_SAVEAS_DIALOG ? "Save as filename:" : "Open filename:", 8, 170, 120));
  items.push_back(control(WC_ENTRYFIELD, "", kNameField, 10, 158, 276, 9,
                          ES_MARGIN | ES_AUTOSCROLL | WS_TABSTOP | WS_GROUP));
  items.push_back(control(WC_STATIC, "", kFolderText, 8, 144, 280, 8, SS_TEXT | DT_LEFT | DT_VCENTER));
  items.push_back(label("Drive:", 8, 132, 60));
  // With y counted from the bottom, 92 + 40 and 28 + 104 both give 132, so the three lists share a
  // top edge right under their labels.
  items.push_back(control(WC_LISTBOX, "", kDriveList, 8, 92, 60, 40, WS_TABSTOP | WS_GROUP));
  items.push_back(label("Directory:", 76, 132, 100));
  items.push_back(control(WC_LISTBOX, "", kFolderList, 76, 28, 100, 104, WS_TABSTOP | WS_GROUP));
  items.push_back(label("File:", 184, 132, 100));
  items.push_back(control(WC_LISTBOX, "", kFileList, 184, 28, 104, 104, file_style));
  items.push_back(control(WC_BUTTON, ok_text, DID_OK, 8, 6, 50, 14, BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_GROUP));
  items.push_back(control(WC_BUTTON, "Cancel", DID_CANCEL, 64, 6, 50, 14, BS_PUSHBUTTON | WS_TABSTOP));
  return dialog;
}

}  // namespace os2::pm::filedlg
