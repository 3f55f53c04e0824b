// The pages' test case: QUENVALE started on the memory desktop (the engine
// fixture), the selector's state back at its start values, and a user's
// hands: clicks at a control's place on the screen, keys at the focus,
// and readers for list boxes and configuration lists.
#pragma once

#include <string>
#include <vector>

#include "engine_fixture.h"
#include "notebook.h"

namespace pages_test {

using engine_test::SetList;

// The strings of a multi-string block, in order.
std::vector<std::string> Strings(const CONFIGBLOCK& block);
// The handles of an ObjectList block, in order.
std::vector<HOBJECT> Handles(const CONFIGBLOCK& block);
void SetHandles(PCONFIGBLOCK block, const std::vector<HOBJECT>& handles);

class PagesTest : public engine_test::EngineTest {
 protected:
  void SetUp() override;

  // QUENVALE with its first page (Window List) loaded.
  void StartPages();
  HWND WindowListPage() const { return PageTable[PAGE_WINDOWLIST].hwndPage; }
  // Turns the notebook to the Objects page (Alt+O) and returns its window.
  HWND ObjectsPage();
  HWND Item(HWND page, ULONG id) const { return WinWindowFromID(page, id); }

  // A pointer click (button 1 down and up) at a window point, through the
  // desktop; the point is mapped from the window's own coordinates.
  void ClickAt(HWND hwnd, LONG x, LONG y, uint32_t modifiers = 0);
  void Click(HWND hwnd);  // at the window's centre
  // Clicks item i of a list box (rows of a known height, set here).
  void ClickItem(HWND box, int index);
  // A key typed at the focus window, which is set first.
  void Key(HWND focus, uint32_t character, uint32_t virtualKey = 0, uint32_t modifiers = 0);
  void TypeText(HWND focus, const std::string& text);

  ULONG Check(HWND page, ULONG id) const;
  bool Enabled(HWND page, ULONG id) const { return WinIsWindowEnabled(Item(page, id)) != FALSE; }
  std::vector<std::string> Items(HWND box) const;
  std::vector<int> Selected(HWND box) const;
  std::string Text(HWND hwnd) const;

  static constexpr int kRowHeight = 12;
};

}  // namespace pages_test
