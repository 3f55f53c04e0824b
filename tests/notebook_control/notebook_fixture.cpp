/*
 * Builds the windows the notebook tests run in and gives the tests a script object to steer and
 * inspect the owner's window procedure. A WM_CONTROL from the notebook passes through the owner
 * procedure into a record of copied notices, and only then do the test's hook and its refusal act
 * on it. The script is a single static shared by the procedure and the tests, so it is reset both
 * before and after each test. The helpers send to the handles stored during set-up and pump the
 * queue after input, so that results can be checked at once.
 */
#include "notebook_fixture.h"

#include <string>

namespace nbtest {

namespace {

constexpr const char* kOwnerClass = "NotebookTestOwner";

void record(MPARAM mp1, MPARAM mp2) {
  Heard h;
  h.code = SHORT2FROMMP(mp1);
  h.mp2 = static_cast<ULONG>(reinterpret_cast<uintptr_t>(mp2));
  // Tests read the record after the message has returned, so the structure is copied here and the
  // pointer in mp2 is not kept for them.
  if (h.code == BKN_PAGESELECTEDPENDING || h.code == BKN_PAGESELECTED) h.select = *static_cast<PPAGESELECTNOTIFY>(mp2);
  if (h.code == BKN_PAGEDELETED) h.deleted = *static_cast<PDELETENOTIFY>(mp2);
  owner_script().heard.push_back(h);
  // The notice is already stored at this point, so the record keeps the page id the notebook
  // offered even when refusing clears it below.
  if (h.code != BKN_PAGESELECTEDPENDING) return;
  auto* pending = static_cast<PPAGESELECTNOTIFY>(mp2);
  if (owner_script().on_pending) owner_script().on_pending(*pending);
  // The hook above runs first and so still sees the new page's id. Zero written into the
  // notebook's own structure is what refuses the turn.
  if (owner_script().refuse) pending->ulPageIdNew = 0;
}

MRESULT EXPENTRY owner_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_CONTROL && SHORT1FROMMP(mp1) == kNotebookId) {
    record(mp1, mp2);
    return nullptr;
  }
  return pmtest::default_proc(hwnd, msg, mp1, mp2);
}

}  // namespace

OwnerScript& owner_script() {
  static OwnerScript script;
  return script;
}

void NotebookTest::SetUp() {
  PmTest::SetUp();
  owner_script() = {};
  ASSERT_TRUE(WinRegisterClass(hab, kOwnerClass, owner_proc, 0, 8));
  ULONG flags = FCF_TITLEBAR | FCF_SYSMENU;
  frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, kOwnerClass, "Notebook", 0, 0, 1, &client);
  ASSERT_NE(frame, 0u);
  WinSetWindowPos(frame, 0, 20, 20, 460, 420, SWP_MOVE | SWP_SIZE | SWP_SHOW);
  const char font[] = "8.Helv";
  WinSetPresParam(client, PP_FONTNAMESIZE, sizeof font, const_cast<char*>(font));
  notebook = WinCreateWindow(client, WC_NOTEBOOK, nullptr, kNotebookStyle, 0, 0, 0, 0, client, HWND_TOP,
                             kNotebookId, nullptr, nullptr);
  ASSERT_NE(notebook, 0u);
  // The tests of page rectangles start from this same 440 by 340 size.
  WinSetWindowPos(notebook, 0, 5, 40, 440, 340, SWP_MOVE | SWP_SIZE);
  send(BKM_SETNOTEBOOKCOLORS, MPFROMLONG(SYSCLR_FIELDBACKGROUND), MPFROMLONG(BKA_BACKGROUNDPAGECOLORINDEX));
  send(BKM_SETDIMENSIONS, MPFROM2SHORT(80, 25), MPFROMSHORT(BKA_MAJORTAB));
  send(BKM_SETDIMENSIONS, MPFROM2SHORT(0, 0), MPFROMSHORT(BKA_MINORTAB));
  log().name(client, "owner");
  log().name(notebook, "notebook");
  // Creation leaves messages and notices behind. They are pumped out before both records are
  // cleared, so a test sees only what it causes itself.
  pmtest::pump(hab);
  owner_script().heard.clear();
  log().clear();
}

void NotebookTest::TearDown() {
  // The frame is 0 if set-up failed early, and a test may have destroyed it already. The script is
  // reset afterwards, which also drops notices recorded during destruction and a hook that may
  // refer to the test's locals.
  if (frame && WinIsWindow(hab, frame)) WinDestroyWindow(frame);
  owner_script() = {};
  PmTest::TearDown();
}

std::vector<ULONG> NotebookTest::add_pages(int n, USHORT attributes) {
  static const char* const tabs[] = {"~Window List", "~Objects", "O~ptions", "~About", "~Fifth", "~Sixth"};
  std::vector<ULONG> ids;
  for (int i = 0; i < n; ++i) {
    ULONG id = LONGFROMMR(send(BKM_INSERTPAGE, nullptr, MPFROM2SHORT(attributes, BKA_LAST)));
    std::string status = "Tab " + std::to_string(i + 1) + " of " + std::to_string(n);
    EXPECT_TRUE(LONGFROMMR(send(BKM_SETSTATUSLINETEXT, MPFROMLONG(id), MPFROMP(status.c_str()))));
    // The six texts repeat, so a seventh page would again be "~Window List". A failed call is
    // reported but the loop goes on, since ASSERT macros cannot be used in a function that returns
    // a value.
    EXPECT_TRUE(LONGFROMMR(send(BKM_SETTABTEXT, MPFROMLONG(id), MPFROMP(tabs[i % 6]))));
    ids.push_back(id);
  }
  return ids;
}

// Created without WS_VISIBLE, so a test that later finds it visible knows the notebook showed it.
HWND NotebookTest::make_page_window(const char* role) {
  HWND w = WinCreateWindow(notebook, pmtest::kRecorderClass, "", 0, 0, 0, 10, 10, notebook, HWND_TOP, 0, nullptr,
                           nullptr);
  if (role) log().name(w, role);
  return w;
}

RECTL NotebookTest::window_rect_in_notebook(HWND window) const {
  // The position is relative to the window's parent, so the result is right only for direct
  // children of the notebook.
  SWP swp{};
  WinQueryWindowPos(window, &swp);
  return {swp.x, swp.y, swp.x + swp.cx, swp.y + swp.cy};
}

void NotebookTest::key(USHORT vk, USHORT extra_flags) {
  // Read once, so that key down and key up reach the same window even if the first one moves the
  // focus.
  HWND f = focus();
  WinSendMsg(f, WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY | extra_flags, 1, 0), MPFROM2SHORT(0, vk));
  WinSendMsg(f, WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY | KC_KEYUP | extra_flags, 1, 0), MPFROM2SHORT(0, vk));
  pmtest::pump(hab);
}

void NotebookTest::click(POINTL at) {
  WinSendMsg(notebook, WM_BUTTON1DOWN, MPFROM2SHORT(at.x, at.y), nullptr);
  WinSendMsg(notebook, WM_BUTTON1UP, MPFROM2SHORT(at.x, at.y), nullptr);
  pmtest::pump(hab);
}

std::vector<USHORT> NotebookTest::heard_codes() const {
  std::vector<USHORT> codes;
  for (const Heard& h : owner_script().heard) codes.push_back(h.code);
  return codes;
}

}  // namespace nbtest

// Defined outside the namespace because RECTL is a global type, and the test macros find its
// operators by argument-dependent lookup there.
bool operator==(const RECTL& a, const RECTL& b) {
  return a.xLeft == b.xLeft && a.yBottom == b.yBottom && a.xRight == b.xRight && a.yTop == b.yTop;
}

std::ostream& operator<<(std::ostream& out, const RECTL& r) {
  return out << "{" << r.xLeft << "," << r.yBottom << "," << r.xRight << "," << r.yTop << "}";
}
