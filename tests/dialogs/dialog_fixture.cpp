/*
 * Loads the settings dialog for a test and gives its windows short names in the message log. The
 * dialog procedure leaves what WM_INITDLG carried in one static record, which SetUp resets, so a
 * test reads only its own load.
 */
#include "dialog_fixture.h"

namespace dialogtest {

namespace {

MRESULT EXPENTRY settings_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_INITDLG) {
    ++init_dlg().count;
    init_dlg().focus = HWNDFROMMP(mp1);
    init_dlg().params = mp2;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

}  // namespace

InitDlg& init_dlg() {
  static InitDlg state;
  return state;
}

void DialogTest::SetUp() {
  PmTest::SetUp();
  init_dlg() = {};
}

void DialogTest::TearDown() {
  // A test may have destroyed the dialog itself and left the old handle behind, so only a handle
  // that still names a window is destroyed.
  if (dlg && WinIsWindow(hab, dlg)) WinDestroyWindow(dlg);
  PmTest::TearDown();
}

HWND DialogTest::load(PVOID params, HWND owner) {
  dlg = WinLoadDlg(HWND_DESKTOP, owner, settings_proc, 0, DLG_SETTINGS, params);
  if (!dlg) return 0;
  log().name(dlg, "dialog");
  const std::pair<ULONG, const char*> roles[] = {
      {ID_RADIO_TOP, "top"}, {ID_RADIO_BOTTOM, "bottom"}, {ID_RADIO_LEFT, "left"}, {ID_CHECK_ENABLED, "enabled"},
      {ID_CHECK_SOUND, "sound"}, {DID_OK, "ok"}, {DID_CANCEL, "cancel"}, {ID_HELP, "help"}};
  for (auto [id, role] : roles) log().name(item(id), role);
  return dlg;
}

void DialogTest::key(USHORT flags, USHORT character, USHORT virtual_key) {
  WinPostMsg(focus(), WM_CHAR, MPFROMSH2CH(flags, 1, 0), MPFROM2SHORT(character, virtual_key));
  pmtest::pump(hab);
}

}  // namespace dialogtest
