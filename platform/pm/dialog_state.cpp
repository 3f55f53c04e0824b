// See dialog_state.h. One table for the process; entries go when their
// dialog is destroyed.
#include "pm/dialog_state.h"

#include <map>
#include <mutex>

#include "pm/window_manager.h"

namespace os2::pm {

namespace {

struct DialogState {
  PFNWP frame_proc = nullptr;  // WC_FRAME's procedure, where WinDefDlgProc ends
  Dismissal dismissal;         // set by WinDismissDlg, read by the modal loop
};

struct Table {
  std::mutex mutex;
  std::map<HWND, DialogState> dialogs;
};

Table& table() {
  static Table* const t = new Table();
  return *t;
}

}  // namespace

void remember_dialog(HWND hwnd, PFNWP frame_proc) {
  std::lock_guard lock(table().mutex);
  table().dialogs[hwnd] = {frame_proc, {}};
}

void forget_dialog(HWND hwnd) {
  std::lock_guard lock(table().mutex);
  table().dialogs.erase(hwnd);
}

void set_dismissal(HWND hwnd, ULONG result) {
  std::lock_guard lock(table().mutex);
  if (auto it = table().dialogs.find(hwnd); it != table().dialogs.end()) it->second.dismissal = {true, result};
}

bool is_dialog(HWND hwnd) {
  std::lock_guard lock(table().mutex);
  return table().dialogs.count(hwnd) != 0;
}

Dismissal dialog_dismissal(HWND hwnd) {
  std::lock_guard lock(table().mutex);
  auto it = table().dialogs.find(hwnd);
  return it == table().dialogs.end() ? Dismissal{} : it->second.dismissal;
}

PFNWP dialog_frame_proc(HWND hwnd) {
  std::lock_guard lock(table().mutex);
  auto it = table().dialogs.find(hwnd);
  return it == table().dialogs.end() ? nullptr : it->second.frame_proc;
}

}  // namespace os2::pm
