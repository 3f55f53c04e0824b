// The entry field and spin button tests' set-up: the PM test fixture and
// the dialog of fields.rc, owned by a procedure that can answer its spin
// buttons as the product's Options page does (a delay of 0..10000 moved
// 9 more on each arrow, and a margin of 0..1000 that does not wrap down).
#pragma once

#include "fields_ids.h"
#include "pm_fixture.h"

namespace fieldtest {

struct Owner {
  bool options_page = false;  // answer 700 and 701 as the Options page does
  LONG delay = 0;             // what the Options page keeps of 700
  SHORT margin = 0;           // ... and of 701
  int adds = 0;               // WM_COMMAND CMD_ADD heard
};
Owner& owner();

class FieldsTest : public pmtest::PmTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  HWND load();  // the dialog, with the focus on its first field
  HWND item(ULONG id) const { return WinWindowFromID(dlg, id); }
  HWND focus() const { return WinQueryFocus(HWND_DESKTOP); }
  MRESULT send(ULONG id, ULONG msg, MPARAM mp1 = nullptr, MPARAM mp2 = nullptr) {
    return WinSendDlgItemMsg(dlg, id, msg, mp1, mp2);
  }
  std::string text(ULONG id) const;

  // Keys as the keyboard gives them to the focus window, then what they caused.
  void key(USHORT flags, USHORT character, USHORT virtual_key = 0);
  void vkey(USHORT virtual_key, USHORT extra = 0) { key(KC_VIRTUALKEY | extra, 0, virtual_key); }
  void vkey_up(USHORT virtual_key) { key(KC_VIRTUALKEY | KC_KEYUP, 0, virtual_key); }
  void type(const char* text);

  // The pointer: to a point of a window, and button 1 pressed or let go there.
  void point_at(HWND hwnd, LONG x, LONG y);
  void press() { desk().press_button(os2::desktop::kButton1), pmtest::pump(hab); }
  void release() { desk().release_button(os2::desktop::kButton1), pmtest::pump(hab); }

  LONG value(ULONG id);  // SPBM_QUERYVALUE without taking typed text
  RECTL rect_of(HWND hwnd) const;

  HWND dlg = 0;
};

}  // namespace fieldtest
