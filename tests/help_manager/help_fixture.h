// The help manager tests' set-up: the PM test fixture, an application
// frame (id 1) whose client records the help manager's messages, with the
// buttons of help_ids.h, and help instances made from HELPMGR.HLP and the
// help tables of help_manager.rc.
#pragma once

#include <vector>

#include "help/help_manager.h"
#include "help_ids.h"
#include "pm_fixture.h"

namespace helptest {

struct HelpEvent {
  ULONG msg;
  MPARAM mp1;
  MPARAM mp2;
};

class HelpTest : public pmtest::PmTest {
 public:
  // The help manager's messages the client received (HM_ERROR and the like).
  static std::vector<HelpEvent>& events();
  // What the client answers HM_HELPSUBITEM_NOT_FOUND.
  static BOOL& subitem_answer();

 protected:
  void SetUp() override;
  void TearDown() override;

  // The application frame, shown, with its client and buttons.
  void make_app();
  // A help instance with the test library (or `library`); the HELPINIT's
  // return code lands in *code.
  HWND create_instance(const char* library = "HELPMGR.HLP", ULONG* code = nullptr,
                       PHELPTABLE table = PHELPTABLEFROMID(ID_HELPTABLE), ULONG show_ids = CMIC_HIDE_PANEL_ID);
  // create_instance, associated with the client.
  HWND associated_instance();

  HWND button(ULONG id) const { return WinWindowFromID(client, id); }
  void focus(HWND hwnd) { WinSetFocus(HWND_DESKTOP, hwnd); }
  std::optional<ULONG> shown_id() const;
  // The instance's help window (HM_QUERY), 0 while it is not open.
  HWND help_window() const { return LONGFROMMR(WinSendMsg(instance, HM_QUERY, MPFROMSHORT(HMQW_COVERPAGE), nullptr)); }
  // A key typed at the focus window (down), then everything it caused.
  void vkey(USHORT virtual_key, USHORT extra_flags = 0);
  // A click of mouse button 1 at the middle of the window, or at a point
  // in its window coordinates.
  void click(HWND hwnd);
  void click(HWND hwnd, POINTL at);

  HWND frame = 0;
  HWND client = 0;
  HWND instance = 0;
};

}  // namespace helptest
