// See notebook_pages.h.
#include "pm/controls/notebook_pages.h"

#include <algorithm>

namespace os2::pm::controls {

namespace {

// Keeps the notebook's pages in one flat vector whose order is the book order; tabs are not stored
// but inferred from the major and minor attributes of neighbouring pages. Callers hold ids, which
// index_of turns into positions by a linear scan at each call, because inserts and erases shift
// positions. An id of 0 means no page, both as an argument and as a result.
bool of_kind(const NotebookPage& page, PageKind kind) {
  switch (kind) {
    case PageKind::kMajor: return page.is_major();
    case PageKind::kMinor: return page.is_minor();
    default: return true;
  }
}

// A page's rank among tabs: a tab ends at the next page of the same or a higher rank.
int rank(const NotebookPage& page) { return page.is_major() ? 2 : page.is_minor() ? 1 : 0; }

}  // namespace

PageKind page_kind_from(USHORT attributes) {
  // Major wins when both bits are set, as it does in rank.
  if (attributes & BKA_MAJOR) return PageKind::kMajor;
  if (attributes & BKA_MINOR) return PageKind::kMinor;
  return PageKind::kAny;
}

ULONG PageList::insert(USHORT attributes, USHORT order, ULONG relative_to) {
  size_t at;
  switch (order) {
    case BKA_FIRST: at = 0; break;
    case BKA_LAST: at = m_pages.size(); break;
    case BKA_NEXT:
    case BKA_PREV: {
      auto index = index_of(relative_to);
      // Failing here, before the id is taken, leaves both the list and m_next_id unchanged.
      if (!index) return 0;
      at = *index + (order == BKA_NEXT ? 1 : 0);
      break;
    }
    default: return 0;
  }
  NotebookPage page;
  page.id = m_next_id++;
  page.attributes = attributes;
  m_pages.insert(m_pages.begin() + static_cast<std::ptrdiff_t>(at), page);
  return page.id;
}

std::vector<NotebookPage> PageList::erase_single(ULONG id) {
  auto index = index_of(id);
  if (!index) return {};
  std::vector<NotebookPage> gone{m_pages[*index]};
  m_pages.erase(m_pages.begin() + static_cast<std::ptrdiff_t>(*index));
  return gone;
}

std::vector<NotebookPage> PageList::erase_tab(ULONG id) {
  auto index = index_of(id);
  if (!index) return {};
  // With pages major, minor, plain, major, erasing the first removes three and erasing the minor
  // removes two. A plain page has rank 0, so it goes alone.
  size_t end = *index + 1;
  int top_rank = rank(m_pages[*index]);
  while (end < m_pages.size() && rank(m_pages[end]) < top_rank) ++end;
  auto from = m_pages.begin() + static_cast<std::ptrdiff_t>(*index);
  auto to = m_pages.begin() + static_cast<std::ptrdiff_t>(end);
  // Copied out before the erase, which shifts later pages down over these slots.
  std::vector<NotebookPage> gone(from, to);
  m_pages.erase(from, to);
  return gone;
}

std::vector<NotebookPage> PageList::erase_all() {
  std::vector<NotebookPage> gone;
  // m_next_id is not reset, so ids stay unique after the book is emptied.
  gone.swap(m_pages);
  return gone;
}

// The pointer lasts only until the next insert or erase, since either can move the vector's
// elements.
NotebookPage* PageList::find(ULONG id) {
  auto index = index_of(id);
  return index ? &m_pages[*index] : nullptr;
}

const NotebookPage* PageList::find(ULONG id) const {
  auto index = index_of(id);
  return index ? &m_pages[*index] : nullptr;
}

std::optional<size_t> PageList::index_of(ULONG id) const {
  if (id == 0) return std::nullopt;
  auto it = std::find_if(m_pages.begin(), m_pages.end(), [id](const NotebookPage& p) { return p.id == id; });
  if (it == m_pages.end()) return std::nullopt;
  return static_cast<size_t>(it - m_pages.begin());
}

ULONG PageList::first(PageKind kind) const {
  for (const NotebookPage& p : m_pages)
    if (of_kind(p, kind)) return p.id;
  return 0;
}

ULONG PageList::last(PageKind kind) const {
  for (auto it = m_pages.rbegin(); it != m_pages.rend(); ++it)
    if (of_kind(*it, kind)) return it->id;
  return 0;
}

ULONG PageList::next(ULONG id, PageKind kind) const {
  auto index = index_of(id);
  if (!index) return 0;
  for (size_t i = *index + 1; i < m_pages.size(); ++i)
    if (of_kind(m_pages[i], kind)) return m_pages[i].id;
  return 0;
}

ULONG PageList::previous(ULONG id, PageKind kind) const {
  auto index = index_of(id);
  if (!index) return 0;
  // The test runs before the decrement, so index 2 visits 1, then 0, and the unsigned counter
  // stops without wrapping into the body.
  for (size_t i = *index; i-- > 0;)
    if (of_kind(m_pages[i], kind)) return m_pages[i].id;
  return 0;
}

ULONG PageList::tab_owner(ULONG id) const {
  auto index = index_of(id);
  if (!index) return 0;
  // Starting one past the index makes the page itself the first candidate. Pages ahead of the
  // first major page have no owner and give 0.
  for (size_t i = *index + 1; i-- > 0;)
    if (m_pages[i].is_major()) return m_pages[i].id;
  return 0;
}

ULONG PageList::count(ULONG from, ULONG to, PageKind kind) const {
  auto start = from ? index_of(from) : std::optional<size_t>(0);
  auto end = to ? index_of(to) : std::optional<size_t>(m_pages.size() ? m_pages.size() - 1 : 0);
  // The empty check is needed because two zero arguments give 0 for both ends, which would
  // otherwise read a missing element.
  if (!start || !end || m_pages.empty() || *end < *start) return 0;
  ULONG n = 0;
  for (size_t i = *start; i <= *end; ++i) {
    // The minor tabs counted are those of one major tab.
    if (kind == PageKind::kMinor && i > *start && m_pages[i].is_major()) break;
    n += of_kind(m_pages[i], kind);
  }
  return n;
}

}  // namespace os2::pm::controls
