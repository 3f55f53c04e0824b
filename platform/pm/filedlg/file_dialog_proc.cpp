// The file dialog's procedure: it fills the drive, folder and file lists,
// follows the user through folders, and at OK turns the chosen names into
// fully qualified ones. A test script's answer takes the same road as the
// user's OK.
#include <cctype>
#include <optional>

#include "pm/filedlg/file_dialog_script.h"
#include "pm/filedlg/file_dialog_state.h"
#include "pm/filedlg/file_dialog_template.h"
#include "pm/filedlg/file_names.h"
#include "pm/filedlg/folder_listing.h"

namespace os2::pm::filedlg {

namespace {

// Posted at the end of WM_INITDLG when a script stands in for the user, so
// it runs inside the modal loop with the dialog shown and the owner disabled.
constexpr ULONG UM_RUN_SCRIPT = WM_USER + 0x100;

FileDialogState& state_of(HWND hwnd) { return *static_cast<FileDialogState*>(WinQueryWindowPtr(hwnd, QWL_USER)); }

MRESULT list_msg(HWND hwnd, USHORT id, ULONG msg, MPARAM mp1 = nullptr, MPARAM mp2 = nullptr) {
  return WinSendDlgItemMsg(hwnd, id, msg, mp1, mp2);
}

void fill_list(HWND hwnd, USHORT id, const std::vector<std::string>& items) {
  list_msg(hwnd, id, LM_DELETEALL);
  for (const auto& item : items) list_msg(hwnd, id, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(item.c_str()));
}

std::string item_text(HWND hwnd, USHORT id, SHORT index) {
  char buffer[CCHMAXPATH] = "";
  list_msg(hwnd, id, LM_QUERYITEMTEXT, MPFROM2SHORT(index, sizeof buffer), MPFROMP(buffer));
  return buffer;
}

// The selected items' texts, in list order.
std::vector<std::string> selected_texts(HWND hwnd, USHORT id) {
  std::vector<std::string> out;
  SHORT index = LIT_FIRST;
  while (true) {
    SHORT next = SHORT1FROMMR(list_msg(hwnd, id, LM_QUERYSELECTION, MPFROMSHORT(index)));
    // A single-selection box answers its one item whatever is asked: stop when nothing moves on.
    if (next == LIT_NONE || next <= index) break;
    out.push_back(item_text(hwnd, id, next));
    index = next;
  }
  return out;
}

std::string name_field(HWND hwnd) {
  char buffer[CCHMAXPATH] = "";
  WinQueryDlgItemText(hwnd, kNameField, sizeof buffer, buffer);
  std::string text = buffer;
  size_t first = text.find_first_not_of(" \t"), last = text.find_last_not_of(" \t");
  return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

void select_drive(HWND hwnd, const std::string& folder) {
  auto drives = drive_names();
  for (size_t i = 0; i < drives.size(); ++i)
    if (!folder.empty() && std::toupper(static_cast<unsigned char>(drives[i][0])) ==
                               std::toupper(static_cast<unsigned char>(folder[0])))
      list_msg(hwnd, kDriveList, LM_SELECTITEM, MPFROMSHORT(i), MPFROMSHORT(TRUE));
}

void show_folder(HWND hwnd, const std::string& folder) {
  FileDialogState& state = state_of(hwnd);
  state.folder = folder;
  state.filling = true;
  FolderListing listing = list_folder(folder);
  if (!state.filter.empty())
    std::erase_if(listing.files, [&](const std::string& name) { return !wildcard_match(state.filter, name); });
  WinSetDlgItemText(hwnd, kFolderText, folder.c_str());
  fill_list(hwnd, kFolderList, listing.folders);
  fill_list(hwnd, kFileList, listing.files);
  select_drive(hwnd, folder);
  state.filling = false;
}

// Fully qualified names of what was chosen; nothing when one cannot be
// named (an unmapped drive, a name too long for szFullFile).
std::optional<std::vector<std::string>> qualify_all(const FileDialogState& state,
                                                    const std::vector<std::string>& names) {
  std::vector<std::string> out;
  for (const auto& name : names) {
    auto full = qualify_name(state.folder, name);
    if (!full || full->size() >= CCHMAXPATH) return std::nullopt;
    out.push_back(std::move(*full));
    if (!(state.request->fl & FDS_MULTIPLESEL)) break;  // one file only
  }
  return out;
}

bool finish(HWND hwnd, const std::vector<std::string>& names) {
  FileDialogState& state = state_of(hwnd);
  auto chosen = qualify_all(state, names);
  if (!chosen || chosen->empty()) return false;
  state.chosen = std::move(*chosen);
  WinDismissDlg(hwnd, DID_OK);
  return true;
}

void open_folder(HWND hwnd, const std::string& name) {
  auto full = qualify_name(state_of(hwnd).folder, name);
  if (full && is_folder(*full)) show_folder(hwnd, *full);
}

void open_selected_folder(HWND hwnd) {
  auto selected = selected_texts(hwnd, kFolderList);
  if (!selected.empty()) open_folder(hwnd, selected.front());
}

void open_selected_drive(HWND hwnd) {
  auto selected = selected_texts(hwnd, kDriveList);
  if (selected.empty() || state_of(hwnd).folder.compare(0, 2, selected.front()) == 0) return;
  show_folder(hwnd, selected.front() + "\\");
}

// The names OK stands for: the selected files when the field shows the
// first of them, else what was typed.
std::vector<std::string> names_at_ok(HWND hwnd, const std::string& typed) {
  auto selected = selected_texts(hwnd, kFileList);
  if (!selected.empty() && selected.front() == typed) return selected;
  return {typed};
}

void user_ok(HWND hwnd) {
  HWND folder_list = WinWindowFromID(hwnd, kFolderList);
  if (WinQueryFocus(HWND_DESKTOP) == folder_list && !selected_texts(hwnd, kFolderList).empty()) {
    open_selected_folder(hwnd);  // Enter on a folder opens it
    return;
  }
  std::string typed = name_field(hwnd);
  if (typed.empty()) return;
  if (has_wildcards(typed)) {  // a pattern: list the files it matches, there
    auto filter = split_filter(state_of(hwnd).folder, typed);
    if (!filter || !is_folder(filter->folder)) return;
    state_of(hwnd).filter = filter->pattern;
    show_folder(hwnd, filter->folder);
    WinSetDlgItemText(hwnd, kNameField, filter->pattern.c_str());
    return;
  }
  auto full = qualify_name(state_of(hwnd).folder, typed);
  if (full && is_folder(*full)) {  // a folder's name typed: go there
    show_folder(hwnd, *full);
    WinSetDlgItemText(hwnd, kNameField, "");
    return;
  }
  finish(hwnd, names_at_ok(hwnd, typed));  // a name that cannot be had keeps the dialog up
}

void run_script(HWND hwnd) {
  FileDialogState& state = state_of(hwnd);
  auto script = file_dialog_script();
  if (!script) return;  // taken away meanwhile: the user answers
  FileDialogAnswer answer;
  try {
    answer = script(hwnd, *state.request);
  } catch (...) {
    answer.ok = false;  // nothing crosses the window procedure
  }
  if (!answer.ok || answer.files.empty()) {
    WinDismissDlg(hwnd, DID_CANCEL);
  } else if (!finish(hwnd, answer.files)) {
    state.source_code = FDS_ERR_INVALID_PATHFILE;
    WinDismissDlg(hwnd, DID_CANCEL);
  }
}

MRESULT init_dialog(HWND hwnd, FileDialogState* state) {
  WinSetWindowPtr(hwnd, QWL_USER, state);
  fill_list(hwnd, kDriveList, drive_names());
  show_folder(hwnd, state->folder);
  WinSetDlgItemText(hwnd, kNameField, state->start_name.c_str());
  if (file_dialog_script()) WinPostMsg(hwnd, UM_RUN_SCRIPT, nullptr, nullptr);
  return nullptr;
}

void control_notice(HWND hwnd, USHORT id, USHORT code) {
  if (state_of(hwnd).filling) return;
  switch (id) {
    case kFolderList:
      if (code == LN_ENTER) open_selected_folder(hwnd);
      break;
    case kDriveList:
      if (code == LN_ENTER || code == LN_SELECT) open_selected_drive(hwnd);
      break;
    case kFileList:
      if (code == LN_SELECT) {
        auto selected = selected_texts(hwnd, kFileList);
        if (!selected.empty()) WinSetDlgItemText(hwnd, kNameField, selected.front().c_str());
      } else if (code == LN_ENTER) {
        user_ok(hwnd);
      }
      break;
  }
}

}  // namespace

MRESULT EXPENTRY file_dialog_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) try {
  // Before WM_INITDLG there is no state to act on.
  if (msg != WM_INITDLG && !WinQueryWindowPtr(hwnd, QWL_USER)) return WinDefDlgProc(hwnd, msg, mp1, mp2);
  switch (msg) {
    case WM_INITDLG:
      return init_dialog(hwnd, static_cast<FileDialogState*>(PVOIDFROMMP(mp2)));
    case UM_RUN_SCRIPT:
      run_script(hwnd);
      return nullptr;
    case WM_CONTROL:
      control_notice(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
      return nullptr;
    case WM_COMMAND:
      if (SHORT1FROMMP(mp1) == DID_OK) user_ok(hwnd);
      if (SHORT1FROMMP(mp1) == DID_CANCEL) WinDismissDlg(hwnd, DID_CANCEL);
      return nullptr;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
} catch (...) {
  return nullptr;  // out of memory while listing: the dialog stays as it was
}

}  // namespace os2::pm::filedlg
