// See notebook_layout.h. The major tabs always stand along the top edge.
#include "pm/controls/notebook_layout.h"

#include <algorithm>

namespace os2::pm::controls {

namespace {

constexpr int kBackPages = 2;
constexpr int kBackPageStep = 3;
constexpr int kSpiralBindWidth = 12;
constexpr int kSolidBindWidth = 5;
constexpr int kPageEdge = 2;       // the raised edge of the top page
constexpr int kSpiralHoles = 9;    // the page's margin that the rings pass through
constexpr int kPageMargin = 4;     // between the page's edge and the page area
constexpr int kFirstTabIndent = 4;

gpi::Rect page_rect(const NotebookLayoutInput& in, const NotebookLayout& l, int bind, int tab_row) {
  int back = l.back_pages * l.back_page_step;
  gpi::Rect r{0, 0, in.width, in.height - tab_row};
  if (l.back_pages_right) {
    r.left += bind;
    r.right -= back;
  } else {
    r.left += back;
    r.right -= bind;
  }
  if (l.back_pages_top) r.top -= back;
  else r.bottom += back;
  return r;
}

void place_tabs(const NotebookLayoutInput& in, NotebookLayout& l, int tab_row) {
  if (in.major_tabs == 0 || tab_row <= 0) return;
  int x = l.page.left + kFirstTabIndent;
  int room = std::max(0, in.width - 1 - x);
  int n = static_cast<int>(in.major_tabs);
  // Tabs that do not all fit share the room equally rather than run off the edge.
  int w = std::max(1, std::min(in.major_tab_width > 0 ? in.major_tab_width : room / n, room / n));
  for (int i = 0; i < n; ++i) l.tabs.push_back({x + i * w, in.height - tab_row, x + (i + 1) * w, in.height});
}

}  // namespace

NotebookLayout layout_notebook(const NotebookLayoutInput& in) {
  NotebookLayout l;
  ULONG s = in.style;
  l.back_pages = kBackPages;
  l.back_page_step = kBackPageStep;
  l.back_pages_right = !(s & (BKS_BACKPAGESBL | BKS_BACKPAGESTL));
  l.back_pages_top = (s & (BKS_BACKPAGESTR | BKS_BACKPAGESTL)) != 0;
  bool spiral = (s & BKS_SPIRALBIND) != 0;
  int bind = spiral ? kSpiralBindWidth : kSolidBindWidth;
  // The tab row is kept even while there are no major tabs, so the page area stays put.
  int tab_row = std::max(0, in.major_tab_height);

  l.page = page_rect(in, l, bind, tab_row);
  l.binding = l.back_pages_right ? gpi::Rect{0, l.page.bottom, l.page.left, l.page.top}
                                 : gpi::Rect{l.page.right, l.page.bottom, in.width, l.page.top};
  gpi::Rect inner = l.page.inset(kPageEdge);
  int hole_side = spiral ? kSpiralHoles : 0;
  int left = inner.left + kPageMargin + (l.back_pages_right ? hole_side : 0);
  int right = inner.right - kPageMargin - (l.back_pages_right ? 0 : hole_side);
  int status_height = in.line_height + 4;
  l.status = {left, inner.bottom + 2, right, inner.bottom + 2 + status_height};
  l.page_area = {left, l.status.top + 2, right, inner.top - kPageMargin};
  place_tabs(in, l, tab_row);
  return l;
}

gpi::Rect joined_tab_rect(const NotebookLayout& layout, size_t index) {
  if (index >= layout.tabs.size()) return {};
  gpi::Rect r = layout.tabs[index];
  r.bottom = std::min(r.bottom, layout.page.top - kPageEdge);
  return r;
}

}  // namespace os2::pm::controls
