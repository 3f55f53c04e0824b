// The dialog tests' set-up: the PM test fixture plus the settings dialog
// of dialogs.rc, loaded with a dialog procedure that records WM_INITDLG.
#pragma once

#include "dialog_ids.h"
#include "pm_fixture.h"

namespace dialogtest {

struct InitDlg {
  int count = 0;
  HWND focus = 0;      // mp1
  PVOID params = nullptr;  // mp2
};
InitDlg& init_dlg();

class DialogTest : public pmtest::PmTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Loads the settings dialog (owned by `owner`) and names its windows in the log.
  HWND load(PVOID params = nullptr, HWND owner = HWND_DESKTOP);
  HWND item(ULONG id) const { return WinWindowFromID(dlg, id); }
  HWND focus() const { return WinQueryFocus(HWND_DESKTOP); }
  // A key typed at the focus window (down only), then everything it caused.
  void key(USHORT flags, USHORT character, USHORT virtual_key = 0);
  void vkey(USHORT virtual_key, USHORT extra_flags = 0) { key(KC_VIRTUALKEY | extra_flags, 0, virtual_key); }
  ULONG check(ULONG id) const { return LONGFROMMR(WinSendDlgItemMsg(dlg, id, BM_QUERYCHECK, nullptr, nullptr)); }

  HWND dlg = 0;
};

}  // namespace dialogtest
