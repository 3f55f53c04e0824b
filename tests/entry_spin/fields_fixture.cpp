/*
 * Loads the dialog the entry field and spin button cases run in, and plays its owner. fields_proc
 * counts the add commands and, when options_page is set, answers the spin buttons' notices; the
 * rest goes to WinDefDlgProc. What it learns is kept in the one Owner that SetUp resets for each
 * case. load must come before the helpers that use dlg. Keys and pointer moves are pumped through
 * before the helper returns, so a case can check their effect at once.
 */
#include "fields_fixture.h"

namespace fieldtest {

namespace {

void options_delay(HWND dlg, USHORT code) {
  Owner& o = owner();
  switch (code) {
    case SPBN_UPARROW:
    case SPBN_DOWNARROW:
      WinSendDlgItemMsg(dlg, ID_DELAY, SPBM_QUERYVALUE, &o.delay, nullptr);
      // Nine further in the arrow's direction: a reported 100 becomes 109 or 91.
      WinSendDlgItemMsg(dlg, ID_DELAY, SPBM_SETCURRENTVALUE, MPFROMLONG(o.delay + (code == SPBN_UPARROW ? 9 : -9)),
                        nullptr);
      break;
    case SPBN_CHANGE: WinSendDlgItemMsg(dlg, ID_DELAY, SPBM_QUERYVALUE, &o.delay, nullptr); break;
  }
}

void options_margin(HWND dlg, USHORT code) {
  Owner& o = owner();
  // margin is the value stored at the last SPBN_CHANGE, so this tests where the button stood
  // before the arrow.
  if (code == SPBN_DOWNARROW && o.margin == 1000)
    WinSendDlgItemMsg(dlg, ID_MARGIN, SPBM_SPINUP, MPFROMLONG(1), nullptr);
  if (code == SPBN_CHANGE) {
    LONG value = 0;
    WinSendDlgItemMsg(dlg, ID_MARGIN, SPBM_QUERYVALUE, &value, nullptr);
    o.margin = static_cast<SHORT>(value);
  }
}

MRESULT EXPENTRY fields_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_CONTROL && owner().options_page) {
    if (SHORT1FROMMP(mp1) == ID_DELAY) options_delay(hwnd, SHORT2FROMMP(mp1));
    if (SHORT1FROMMP(mp1) == ID_MARGIN) options_margin(hwnd, SHORT2FROMMP(mp1));
    return nullptr;
  }
  if (msg == WM_COMMAND && SHORT1FROMMP(mp1) == CMD_ADD) {
    ++owner().adds;
    return nullptr;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

}  // namespace

Owner& owner() {
  static Owner state;
  return state;
}

void FieldsTest::SetUp() {
  PmTest::SetUp();
  owner() = {};
}

void FieldsTest::TearDown() {
  // A case may have destroyed the dialog itself.
  if (dlg && WinIsWindow(hab, dlg)) WinDestroyWindow(dlg);
  PmTest::TearDown();
}

HWND FieldsTest::load() {
  dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, fields_proc, 0, DLG_FIELDS, nullptr);
  if (!dlg) return 0;
  log().name(dlg, "dialog");
  WinSetFocus(HWND_DESKTOP, item(ID_SUBSTRING));
  // The messages of loading and focusing must be handled before the log is cleared, or they would
  // turn up in the case's first sequence.
  pmtest::pump(hab);
  log().clear();
  return dlg;
}

std::string FieldsTest::text(ULONG id) const {
  char buffer[300] = {};
  WinQueryDlgItemText(dlg, id, sizeof buffer, buffer);
  return buffer;
}

void FieldsTest::key(USHORT flags, USHORT character, USHORT virtual_key) {
  WinPostMsg(focus(), WM_CHAR, MPFROMSH2CH(flags, 1, 0), MPFROM2SHORT(character, virtual_key));
  pmtest::pump(hab);
}

void FieldsTest::type(const char* text) {
  // Without the cast, a byte above 0x7F could be sign-extended: 0xE9 would arrive as 0xFFE9.
  for (; *text; ++text) key(KC_CHAR, static_cast<unsigned char>(*text));
}

void FieldsTest::point_at(HWND hwnd, LONG x, LONG y) {
  POINTL pt{x, y};
  WinMapWindowPoints(hwnd, HWND_DESKTOP, &pt, 1);
  desk().move_pointer(pt.x, pt.y);
  pmtest::pump(hab);
}

LONG FieldsTest::value(ULONG id) {
  // Stays as it is if the control writes no value, so a failed query is easy to tell.
  LONG v = -12345;
  send(id, SPBM_QUERYVALUE, &v, MPFROM2SHORT(0, SPBQ_DONOTUPDATE));
  return v;
}

RECTL FieldsTest::rect_of(HWND hwnd) const {
  RECTL r{};
  WinQueryWindowRect(hwnd, &r);
  return r;
}

}  // namespace fieldtest
