// Add (command 601): data files chosen in the standard file dialog join the
// object list with the handles the shell gives their names.
#include <string.h>

#include "list_box_routines.h"
#include "objects_page.h"
#include "profile_path.h"

static void PrepareFileDialog(FILEDLG* dialog) {
  memset(dialog, 0, sizeof *dialog);
  // sizeof, not the 328 bytes of the 32-bit original: this FILEDLG holds
  // 64-bit pointers.
  dialog->cbSize = sizeof *dialog;
  dialog->fl = FDS_CENTER | FDS_OPEN_DIALOG | FDS_MULTIPLESEL;
  dialog->pszTitle = (PSZ) "Add Data File Objects";
  dialog->pszOKButton = (PSZ) "Add";
  if (ProgramDirectory != NULL) {
    strncpy(dialog->szFullFile, ProgramDirectory, CCHMAXPATH - 1);
    dialog->szFullFile[CCHMAXPATH - 1] = 0;
  }
}

// The i-th chosen file; a dialog that gives no list names its one file in
// szFullFile.
static PCSZ ChosenFile(const FILEDLG* dialog, ULONG i) {
  if (dialog->papszFQFilename != NULL) return dialog->papszFQFilename[i];
  return i == 0 ? dialog->szFullFile : NULL;
}

void ObjectsAdd(HWND listBox) {
  FILEDLG dialog;
  PrepareFileDialog(&dialog);
  // The return code is not looked at: a cancelled dialog chooses no files.
  WinFileDlg(HWND_DESKTOP, listBox, &dialog);
  LONG first = (SHORT)SHORT1FROMMR(WinSendMsg(listBox, LM_QUERYITEMCOUNT, 0, 0));
  for (ULONG i = 0; i < dialog.ulFQFCount; i++) {
    PCSZ file = ChosenFile(&dialog, i);
    if (file == NULL || file[0] == 0) continue;
    // A file the shell has no object for is still listed, with NULLHANDLE.
    AppendObject(listBox, file, WinQueryObject(file));
  }
  // Without memory for the new list the old one stays, and so does the box.
  if (!StoreObjectList(listBox, ObjectsEntry())) RemoveItemsFrom(listBox, first);
  if (dialog.papszFQFilename != NULL) WinFreeFileDlgList(dialog.papszFQFilename);
}
