// The notebook tests' set-up: the PM test fixture, a main window whose
// client owns a notebook made as the settings notebook makes its own, and
// an owner procedure that records the notifications' contents and can
// refuse a turn or load a page's window while the turn is pending.
#pragma once

#include <functional>
#include <vector>

#include "notebook_ids.h"
#include "pm/controls/notebook_layout.h"
#include "pm_fixture.h"

namespace nbtest {

constexpr ULONG kNotebookId = 42;
constexpr ULONG kNotebookStyle = 0x80032D44u;
constexpr USHORT kPageAttributes = BKA_MAJOR | BKA_AUTOPAGESIZE | BKA_STATUSTEXTON;

inline HWND hwnd_from(MRESULT r) { return static_cast<HWND>(LONGFROMMR(r)); }

// One WM_CONTROL the owner heard, with a copy of what mp2 pointed to.
struct Heard {
  USHORT code = 0;
  ULONG mp2 = 0;                 // BKN_HELP: the page id; BKN_NEWPAGESIZE: the notebook
  PAGESELECTNOTIFY select{};     // BKN_PAGESELECTEDPENDING, BKN_PAGESELECTED
  DELETENOTIFY deleted{};        // BKN_PAGEDELETED
};

struct OwnerScript {
  std::vector<Heard> heard;
  bool refuse = false;  // clear ulPageIdNew in the pending notice
  // Called for each pending notice (e.g. to load the page's window).
  std::function<void(const PAGESELECTNOTIFY&)> on_pending;
};
OwnerScript& owner_script();

class NotebookTest : public pmtest::PmTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Inserts `n` major pages at the end with tab and status texts; their ids.
  std::vector<ULONG> add_pages(int n, USHORT attributes = kPageAttributes);
  // A plain child window of the notebook standing for a page's dialog.
  HWND make_page_window(const char* role = nullptr);
  MRESULT send(ULONG msg, MPARAM mp1 = nullptr, MPARAM mp2 = nullptr) const {
    return WinSendMsg(notebook, msg, mp1, mp2);
  }
  ULONG top() const { return LONGFROMMR(send(BKM_QUERYPAGEID, nullptr, MPFROM2SHORT(BKA_TOP, 0))); }
  bool turn(ULONG id) const { return LONGFROMMR(send(BKM_TURNTOPAGE, MPFROMLONG(id))) != 0; }
  RECTL window_rect_in_notebook(HWND window) const;
  RECTL page_area() const { return os2::gpi::to_rectl(os2::pm::controls::notebook_layout_of(notebook).page_area); }
  // WM_CHAR down and up at the focus window, then what they caused.
  void key(USHORT vk, USHORT extra_flags = 0);
  void click(POINTL at);
  HWND focus() const { return WinQueryFocus(HWND_DESKTOP); }
  std::vector<USHORT> heard_codes() const;

  HWND frame = 0;
  HWND client = 0;
  HWND notebook = 0;
};

}  // namespace nbtest

// RECTL compared and printed in the tests' expectations.
bool operator==(const RECTL& a, const RECTL& b);
std::ostream& operator<<(std::ostream& out, const RECTL& r);
