// A notebook-frame test case: QUENVALE started on the memory desktop (the
// engine tests' fixture), its main window active, and a user's hands: keys
// typed into it, clicks at a control's place on the screen. Page windows
// can be watched for UM_REFRESH.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "help/help_manager.h"
#include "notebook.h"

namespace frame_test {

using engine_test::EngineTest;
using engine_test::WindowId;

// The window's children, top of the z-order first.
std::vector<HWND> Children(HWND parent);

class FrameTest : public EngineTest {
 protected:
  void TearDown() override;

  // Starts QUENVALE and activates its main window.
  void StartActive();

  HWND Notebook() const { return WinWindowFromID(ClientWindow, ID_NOTEBOOK); }
  HWND Child(ULONG id) const { return WinWindowFromID(ClientWindow, id); }
  HWND Page(int entry) const { return PageTable[entry].hwndPage; }
  HWND Focus() const { return WinQueryFocus(HWND_DESKTOP); }

  // A key typed into the active window (down and up), then the queue
  // emptied. `modifiers` are os2::desktop::Modifier bits.
  void Type(uint32_t character, uint32_t modifiers = 0);
  void Press(uint32_t virtual_key, uint32_t modifiers = 0);
  void Alt(char letter) { Type((uint32_t)letter, os2::desktop::kAlt); }

  // Button 1 pressed and released at the point (in hwnd's coordinates).
  void ClickAt(HWND hwnd, LONG x, LONG y);
  // At the middle of the window.
  void Click(HWND hwnd);

  // The panel the help window shows, nullopt while it is closed.
  std::optional<os2::help::ShownPanel> Shown() const { return os2::help::shown_panel(HelpInstance); }

  // Subclasses the page's window so that UM_REFRESH reaching it is logged.
  void WatchRefresh(HWND page);
  // The watched windows that got UM_REFRESH since the last call, in order.
  std::vector<HWND> TakeRefreshed();
};

}  // namespace frame_test
