// The notebook's pages in book order: ids, attributes, texts, data and
// page windows, with the walks BKM_QUERYPAGEID and the keyboard need. It
// knows nothing of windows or painting; notebook.cpp drives it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "os2/controls.h"

namespace os2::pm::controls {

struct NotebookPage {
  ULONG id = 0;              // never 0, never reused within one notebook
  USHORT attributes = 0;     // BKA_MAJOR, BKA_MINOR, BKA_AUTOPAGESIZE, BKA_STATUSTEXTON
  std::string tab_text;      // "~" marks the mnemonic
  std::string status_text;   // shown when BKA_STATUSTEXTON
  uintptr_t data = 0;        // BKM_SETPAGEDATA
  HWND window = 0;           // BKM_SETPAGEWINDOWHWND, 0 for none

  bool is_major() const { return (attributes & BKA_MAJOR) != 0; }
  bool is_minor() const { return (attributes & BKA_MINOR) != 0; }
};

// Which pages a walk considers: all, or only those with BKA_MAJOR or BKA_MINOR.
enum class PageKind { kAny, kMajor, kMinor };
PageKind page_kind_from(USHORT attributes);

class PageList {
 public:
  // Inserts at BKA_FIRST, BKA_LAST, or BKA_NEXT/BKA_PREV of `relative_to`;
  // the new id, or 0 when the order or the relative page is bad.
  ULONG insert(USHORT attributes, USHORT order, ULONG relative_to);
  // Removes the pages; what went, in book order.
  std::vector<NotebookPage> erase_single(ULONG id);
  std::vector<NotebookPage> erase_tab(ULONG id);  // the page and the pages of its tab
  std::vector<NotebookPage> erase_all();

  NotebookPage* find(ULONG id);
  const NotebookPage* find(ULONG id) const;
  std::optional<size_t> index_of(ULONG id) const;

  ULONG first(PageKind kind) const;
  ULONG last(PageKind kind) const;
  ULONG next(ULONG id, PageKind kind) const;
  ULONG previous(ULONG id, PageKind kind) const;

  // The major page whose tab a page belongs to (itself if major), or 0.
  ULONG tab_owner(ULONG id) const;
  // Pages from `from` (0: the first) to `to` (0: the last), or of one kind only.
  ULONG count(ULONG from, ULONG to, PageKind kind) const;

  const std::vector<NotebookPage>& pages() const { return m_pages; }
  bool empty() const { return m_pages.empty(); }

 private:
  std::vector<NotebookPage> m_pages;
  // Ids start above every BKA_ value, so a page id and a flag never meet
  // in the same parameter (BKM_QUERYPAGECOUNT takes either).
  ULONG m_next_id = 0x10001;
};

}  // namespace os2::pm::controls
