// See pages_fixture.h.
#include "pages_fixture.h"

#include <string.h>

#include "selector.h"

namespace pages_test {

// Gives the cases a user's hands and eyes: it sends clicks and keys through the desktop and reads
// back what the controls show and the configuration holds. SetUp has to reset the selector's
// variables before StartPages, because they outlive a single case. Click and ClickItem work out a
// point and leave the rest to ClickAt. The input helpers end with Pump, so a case can check the
// results right after the call. Strings and Handles return copies, which stay valid when a page
// later replaces the block.
std::vector<std::string> Strings(const CONFIGBLOCK& block) {
  std::vector<std::string> out;
  MSCURSOR cursor;
  MultiStringBegin(&cursor, &block);
  for (PCSZ s = MultiStringCurrent(&cursor); *s; MultiStringAdvance(&cursor), s = MultiStringCurrent(&cursor))
    out.push_back(s);
  return out;
}

std::vector<HOBJECT> Handles(const CONFIGBLOCK& block) {
  std::vector<HOBJECT> out(ObjectCount(&block));
  // An empty block may have null data, which memcpy must not be given even for zero bytes.
  if (!out.empty()) memcpy(out.data(), block.data, out.size() * sizeof(HOBJECT));
  return out;
}

void SetHandles(PCONFIGBLOCK block, const std::vector<HOBJECT>& handles) {
  // The size is passed in bytes, not as a count of handles.
  ASSERT_TRUE(StoreBlock(block, handles.data(), (ULONG)(handles.size() * sizeof(HOBJECT))));
}

void PagesTest::SetUp() {
  EngineTest::SetUp();
  // The selector's state lasts as long as the program; each case is a new run.
  EditTriggerState = 0;
  WindowListPosition = CORNER_UPPER_LEFT;
  ObjectsPosition = CORNER_UPPER_LEFT;
  WindowListRefreshing = FALSE;
  ObjectsRefreshing = FALSE;
  md->move_pointer(512, 384);
}

void PagesTest::StartPages() {
  Start();
  ASSERT_NE(WindowListPage(), NULLHANDLE);
}

HWND PagesTest::ObjectsPage() {
  WinPostMsg(ClientWindow, WM_COMMAND, MPFROMSHORT(DLG_OBJECTS), MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
  Pump();
  // The command is only posted, so the handle is read after Pump has let the notebook act on it.
  return PageTable[PAGE_OBJECTS].hwndPage;
}

void PagesTest::ClickAt(HWND hwnd, LONG x, LONG y, uint32_t modifiers) {
  POINTL p{x, y};
  WinMapWindowPoints(hwnd, HWND_DESKTOP, &p, 1);
  md->set_modifiers(modifiers);
  // Separate clicks, as a user makes them: two on one place are not a double click.
  md->advance_clock(WinQuerySysValue(HWND_DESKTOP, SV_DBLCLKTIME) + 1);
  md->move_pointer(p.x, p.y);
  md->press_button(os2::desktop::kButton1);
  md->release_button(os2::desktop::kButton1);
  md->set_modifiers(0);
  Pump();
}

void PagesTest::Click(HWND hwnd) {
  RECTL r;
  WinQueryWindowRect(hwnd, &r);
  ClickAt(hwnd, r.xRight / 2, r.yTop / 2);
}

void PagesTest::ClickItem(HWND box, int index) {
  // The fixed height is what allows an index to be turned into a point.
  WinSendMsg(box, LM_SETITEMHEIGHT, MPFROMLONG(kRowHeight), 0);
  RECTL r;
  WinQueryWindowRect(box, &r);
  const LONG border = 2;  // the list box's frame around its rows
  // Rows run down from the top while y counts up from the bottom. With yTop = 100, row 1 spans 74
  // to 86 and is hit at 100 - 2 - 12 - 6 = 80. This holds only for a list that is not scrolled and
  // a row within the box.
  ClickAt(box, r.xRight / 2, r.yTop - border - index * kRowHeight - kRowHeight / 2);
}

void PagesTest::Key(HWND focus, uint32_t character, uint32_t virtualKey, uint32_t modifiers) {
  WinSetFocus(HWND_DESKTOP, focus);
  // The focus change is worked off first, so that the key reaches the new window.
  Pump();
  md->type_key(character, virtualKey, modifiers);
  Pump();
}

void PagesTest::TypeText(HWND focus, const std::string& text) {
  // Without the cast a character above 127 could turn negative and widen to a huge code.
  for (char c : text) Key(focus, (unsigned char)c);
}

ULONG PagesTest::Check(HWND page, ULONG id) const {
  return LONGFROMMR(WinSendDlgItemMsg(page, id, BM_QUERYCHECK, 0, 0));
}

std::vector<std::string> PagesTest::Items(HWND box) const {
  std::vector<std::string> out;
  SHORT n = (SHORT)SHORT1FROMMR(WinSendMsg(box, LM_QUERYITEMCOUNT, 0, 0));
  for (SHORT i = 0; i < n; i++) {
    // A text beyond 1023 characters would be cut here; the longest expected one has 519.
    char text[1024] = "";
    WinSendMsg(box, LM_QUERYITEMTEXT, MPFROM2SHORT(i, sizeof text), MPFROMP(text));
    out.push_back(text);
  }
  return out;
}

std::vector<int> PagesTest::Selected(HWND box) const {
  std::vector<int> out;
  SHORT from = LIT_FIRST;
  for (;;) {
    SHORT found = (SHORT)SHORT1FROMMR(WinSendMsg(box, LM_QUERYSELECTION, MPFROMSHORT(from), 0));
    // The bound stops the loop should a box keep returning the same item.
    if (found == LIT_NONE || (int)out.size() > 1000) break;
    out.push_back(found);
    from = found;
  }
  return out;
}

std::string PagesTest::Text(HWND hwnd) const {
  char text[1024] = "";
  WinQueryWindowText(hwnd, sizeof text, text);
  return text;
}

}  // namespace pages_test
