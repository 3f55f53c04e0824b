// The private state of one notebook window, shared by the window procedure
// (notebook.cpp) and the painting (notebook_paint.cpp).
#pragma once

#include "pm/controls/control_support.h"
#include "pm/controls/notebook_layout.h"
#include "pm/controls/notebook_pages.h"
#include "os2/gpi.h"

namespace os2::pm::controls {

struct NotebookState {
  PageList pages;
  ULONG top = 0;                 // the page shown, 0 when none
  int major_tab_width = 80;      // BKM_SETDIMENSIONS BKA_MAJORTAB
  int major_tab_height = 25;
  int minor_tab_width = 0;       // kept for BKM_SETDIMENSIONS; minor tabs are not drawn
  int minor_tab_height = 0;
  int page_button_width = 0;     // BKA_PAGEBUTTON, kept likewise
  int page_button_height = 0;
  LONG page_color = SYSCLR_PAGEBACKGROUND;         // BKA_BACKGROUNDPAGECOLORINDEX
  LONG major_back_color = SYSCLR_DIALOGBACKGROUND;  // BKA_BACKGROUNDMAJORCOLORINDEX
  LONG major_fore_color = SYSCLR_WINDOWTEXT;        // BKA_FOREGROUNDMAJORCOLORINDEX
  LONG minor_back_color = SYSCLR_DIALOGBACKGROUND;
  LONG minor_fore_color = SYSCLR_WINDOWTEXT;
};

StateTable<NotebookState>& notebook_states();

// The layout of the window for its current size and state.
NotebookLayout layout_for(HWND hwnd, const NotebookState& s);
// Index of the top page's major tab among the tabs, if it has one.
std::optional<size_t> top_tab_index(const NotebookState& s);
// The major pages, in book order (one per tab).
std::vector<const NotebookPage*> major_pages(const NotebookState& s);

void paint_notebook(HWND hwnd);

}  // namespace os2::pm::controls
