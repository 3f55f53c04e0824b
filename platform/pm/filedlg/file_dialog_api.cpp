// WinFileDlg and WinFreeFileDlgList: check the request, build the dialog,
// place it, run it modally and hand the chosen names back in the FILEDLG.
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

#include "pm/dialog.h"
#include "pm/filedlg/file_dialog_state.h"
#include "pm/filedlg/file_dialog_template.h"
#include "pm/filedlg/file_names.h"
#include "pm/messages.h"

namespace os2::pm::filedlg {

namespace {

// The name tables handed out and not yet freed, so that WinFreeFileDlgList
// refuses anything else instead of freeing it.
std::mutex g_tables_mutex;
std::set<PAPSZ> g_tables;

PAPSZ make_table(const std::vector<std::string>& names) {
  auto table = static_cast<PAPSZ>(std::calloc(names.size() + 1, sizeof(PSZ)));
  if (!table) return nullptr;
  for (size_t i = 0; i < names.size(); ++i) {
    table[i] = strdup(names[i].c_str());
    if (table[i]) continue;
    for (size_t j = 0; j < i; ++j) std::free(table[j]);
    std::free(table);
    return nullptr;
  }
  std::lock_guard lock(g_tables_mutex);
  g_tables.insert(table);
  return table;
}

bool free_table(PAPSZ table) {
  {
    std::lock_guard lock(g_tables_mutex);
    if (!g_tables.erase(table)) return false;
  }
  for (PAPSZ p = table; *p; ++p) std::free(*p);
  std::free(table);
  return true;
}

std::string title_of(const FILEDLG& request) {
  if (request.pszTitle) return request.pszTitle;
  return request.fl & FDS_SAVEAS_DIALOG ? "Save As" : "Open";
}

// The rectangle of `hwnd` in `parent`'s coordinates.
RECTL rect_in(HWND hwnd, HWND parent) {
  if (hwnd == HWND_DESKTOP || !WinIsWindow(0, hwnd))
    return {0, 0, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN)};
  RECTL r;
  WinQueryWindowRect(hwnd, &r);
  WinMapWindowPoints(hwnd, parent, reinterpret_cast<PPOINTL>(&r), 2);
  return r;
}

// FDS_CENTER: in the middle of the owner (or of the parent when there is
// none); else at the caller's x and y. Always inside the parent.
void place_dialog(HWND dialog, HWND parent, HWND owner, const FILEDLG& request) {
  SWP swp;
  WinQueryWindowPos(dialog, &swp);
  LONG x = request.x, y = request.y;
  if (request.fl & FDS_CENTER) {
    RECTL around = rect_in(owner ? owner : parent, parent);
    x = (around.xLeft + around.xRight - swp.cx) / 2;
    y = (around.yBottom + around.yTop - swp.cy) / 2;
  }
  RECTL room = rect_in(parent, parent);
  x = std::max(room.xLeft, std::min(x, room.xRight - swp.cx));
  y = std::max(room.yBottom, std::min(y, room.yTop - swp.cy));
  WinSetWindowPos(dialog, HWND_TOP, x, y, 0, 0, SWP_MOVE);
}

void store_results(FILEDLG& request, const FileDialogState& state, ULONG result) {
  request.lSRC = state.source_code;
  request.papszFQFilename = nullptr;
  request.ulFQFCount = 0;
  if (result != DID_OK || state.chosen.empty()) {
    request.lReturn = DID_CANCEL;  // szFullFile stays as the caller left it
    return;
  }
  if (request.fl & FDS_MULTIPLESEL) {
    request.papszFQFilename = make_table(state.chosen);
    if (!request.papszFQFilename) {
      request.lReturn = DID_CANCEL;
      request.lSRC = FDS_ERR_OUT_OF_MEMORY;
      return;
    }
  }
  request.lReturn = DID_OK;
  request.ulFQFCount = static_cast<ULONG>(state.chosen.size());
  std::strncpy(request.szFullFile, state.chosen.front().c_str(), CCHMAXPATH - 1);
  request.szFullFile[CCHMAXPATH - 1] = '\0';
}

// lSRC lies inside any request long enough to hold it.
void refuse(FILEDLG& request, LONG code) {
  if (request.cbSize >= offsetof(FILEDLG, lSRC) + sizeof(LONG)) request.lSRC = code;
}

HWND file_dialog(HWND parent, HWND owner, FILEDLG& request) {
  if (request.cbSize != sizeof(FILEDLG)) {
    refuse(request, FDS_ERR_INVALID_DIALOG);
    return fail(PMERR_INVALID_PARAMETER, HWND{0});
  }
  StartPoint start = start_point(request.szFullFile);
  FileDialogState state;
  state.request = &request;
  state.folder = start.folder;
  state.start_name = start.name;
  state.filter = start.filter;
  auto dialog_template = file_dialog_template(request.fl, title_of(request),
                                              request.pszOKButton ? request.pszOKButton : "OK");
  HWND dialog = create_dialog(parent, owner, file_dialog_proc, dialog_template, &state);
  if (!dialog) {
    refuse(request, FDS_ERR_INVALID_DIALOG);
    return 0;
  }
  place_dialog(dialog, parent, owner, request);
  ULONG result = WinProcessDlg(dialog);
  WinDestroyWindow(dialog);
  store_results(request, state, result);
  return dialog;  // already destroyed, as PM hands back a modal one
}

}  // namespace

}  // namespace os2::pm::filedlg

extern "C" {

HWND APIENTRY WinFileDlg(HWND hwndParent, HWND hwndOwner, PFILEDLG pfild) {
  using namespace os2::pm;
  if (!pfild) return fail(PMERR_INVALID_PARAMETER, HWND{0});
  return guarded(HWND{0}, [&] { return filedlg::file_dialog(hwndParent, hwndOwner, *pfild); });
}

BOOL APIENTRY WinFreeFileDlgList(PAPSZ papszFQFilename) {
  if (!papszFQFilename) return TRUE;  // nothing was chosen: nothing to free
  return os2::pm::filedlg::free_table(papszFQFilename) ? TRUE : os2::pm::fail(PMERR_INVALID_PARAMETER, FALSE);
}

}  // extern "C"
