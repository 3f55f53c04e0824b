// Where the parts of a notebook lie in its window: the major tabs along
// the top, the back pages, the binding, the top page with its status line
// and the page area that page windows fill. One pure function of the
// window's size, style, tab dimensions and font, so painting, hit testing,
// BKM_CALCPAGERECT and the tests all agree.
#pragma once

#include <vector>

#include "gpi/geometry.h"
#include "os2/controls.h"

namespace os2::pm::controls {

struct NotebookLayoutInput {
  int width = 0;
  int height = 0;
  ULONG style = 0;
  int major_tab_width = 0;
  int major_tab_height = 0;
  int line_height = 0;  // of the notebook's font: sizes the status line
  size_t major_tabs = 0;
};

struct NotebookLayout {
  gpi::Rect binding;               // the strip the spiral or solid binding covers
  gpi::Rect page;                  // the top page, edge included
  gpi::Rect status;                // the status line, inside the page
  gpi::Rect page_area;             // what a page window covers
  std::vector<gpi::Rect> tabs;     // one per major tab, in book order
  int back_page_step = 0;          // offset of each back page from the one before
  int back_pages = 0;              // how many back pages show
  bool back_pages_right = true;    // the back pages show on the right (binding on the left)
  bool back_pages_top = true;      // the back pages show above the page (under the tabs)
};

NotebookLayout layout_notebook(const NotebookLayoutInput& in);

// The top page's tab joined to the page: its rectangle reaches down to
// the page's top edge.
gpi::Rect joined_tab_rect(const NotebookLayout& layout, size_t index);

// The window's layout as it stands (for hit tests and the tests); empty
// when the window is no notebook.
NotebookLayout notebook_layout_of(HWND notebook);

}  // namespace os2::pm::controls
