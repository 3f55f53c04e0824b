// Dialog items: WinEnumDlgItem and the small item calls (WinSendDlgItemMsg,
// WinQueryDlgItemText, WinSetDlgItemText, WinEnableWindowUpdate). A
// dialog's items are its children in z-order, top first: the template
// order for dialogs from resources, the creation order reversed for
// windows each made at the top. Tab and group moves skip items that are
// hidden or disabled.
#include <algorithm>
#include <cstring>
#include <vector>

#include "pm/dialog.h"
#include "pm/messages.h"
#include "pm/paint.h"
#include "pm/window_manager.h"

namespace os2::pm {

namespace {

struct Item {
  HWND hwnd;
  ULONG style;
};

std::vector<Item> items_of(HWND dialog) {
  std::lock_guard guard(wm().lock());
  std::vector<Item> items;
  WindowPtr d = wm().find_ours(dialog);
  if (!d) return items;
  for (HWND kid : d->children)
    if (WindowPtr k = wm().find_ours(kid)) items.push_back({kid, k->style});
  return items;
}

bool usable(const Item& i) { return (i.style & WS_VISIBLE) && !(i.style & WS_DISABLED); }
bool tab_stop(const Item& i) { return usable(i) && (i.style & WS_TABSTOP); }

// The next (step +1) or previous (-1) index after `from` that passes, wrapping; -1 when none.
template <typename Pass>
int cycle(const std::vector<Item>& items, int from, int step, Pass pass) {
  int n = static_cast<int>(items.size());
  for (int k = 1; k <= n; ++k) {
    int i = ((from + step * k) % n + n) % n;
    if (pass(items[i])) return i;
  }
  return -1;
}

// The group around index i: from the item that starts it (WS_GROUP, or
// the first item) up to the item before the next start.
std::pair<int, int> group_of(const std::vector<Item>& items, int i) {
  int first = i;
  while (first > 0 && !(items[first].style & WS_GROUP)) --first;
  int last = i;
  while (last + 1 < static_cast<int>(items.size()) && !(items[last + 1].style & WS_GROUP)) ++last;
  return {first, last};
}

HWND group_move(const std::vector<Item>& items, int at, ULONG code) {
  auto [first, last] = group_of(items, at);
  std::vector<Item> group(items.begin() + first, items.begin() + last + 1);
  int in_group = at - first;
  int found = -1;
  switch (code) {
    case EDI_FIRSTGROUPITEM: found = cycle(group, -1, 1, usable); break;
    case EDI_LASTGROUPITEM: found = cycle(group, 0, -1, usable); break;
    case EDI_NEXTGROUPITEM: found = cycle(group, in_group, 1, usable); break;
    case EDI_PREVGROUPITEM: found = cycle(group, in_group, -1, usable); break;
  }
  return found < 0 ? 0 : group[found].hwnd;
}

}  // namespace

HWND dialog_item_of(HWND dialog, HWND hwnd) {
  std::lock_guard guard(wm().lock());
  for (WindowPtr w = wm().find_ours(hwnd); w; w = wm().find_ours(w->parent))
    if (w->parent == dialog) return w->hwnd;
  return 0;
}

std::vector<HWND> group_members(HWND dialog, HWND item) {
  std::vector<Item> items = items_of(dialog);
  auto it = std::find_if(items.begin(), items.end(), [&](const Item& i) { return i.hwnd == item; });
  if (it == items.end()) return {};
  auto [first, last] = group_of(items, static_cast<int>(it - items.begin()));
  std::vector<HWND> members;
  for (int i = first; i <= last; ++i) members.push_back(items[i].hwnd);
  return members;
}

HWND enum_dialog_item(HWND dialog, HWND item, ULONG code) {
  std::vector<Item> items = items_of(dialog);
  if (items.empty()) return 0;
  HWND child = item ? dialog_item_of(dialog, item) : 0;
  auto it = std::find_if(items.begin(), items.end(), [&](const Item& i) { return i.hwnd == child; });
  int at = it == items.end() ? -1 : static_cast<int>(it - items.begin());
  int found = -1;
  switch (code) {
    case EDI_FIRSTTABITEM: found = cycle(items, -1, 1, tab_stop); break;
    case EDI_LASTTABITEM: found = cycle(items, 0, -1, tab_stop); break;
    case EDI_NEXTTABITEM: found = cycle(items, at < 0 ? -1 : at, 1, tab_stop); break;
    case EDI_PREVTABITEM: found = cycle(items, at < 0 ? 0 : at, -1, tab_stop); break;
    case EDI_FIRSTGROUPITEM:
    case EDI_LASTGROUPITEM:
    case EDI_NEXTGROUPITEM:
    case EDI_PREVGROUPITEM: return at < 0 ? 0 : group_move(items, at, code);
    default: return fail(PMERR_INVALID_FLAG, HWND{0});
  }
  return found < 0 ? 0 : items[found].hwnd;
}

}  // namespace os2::pm

extern "C" {

HWND APIENTRY WinEnumDlgItem(HWND hwndDlg, HWND hwnd, ULONG code) {
  using namespace os2::pm;
  return guarded(HWND{0}, [&]() -> HWND {
    if (!wm().find_ours(hwndDlg)) return fail(PMERR_INVALID_HWND, HWND{0});
    return enum_dialog_item(hwndDlg, hwnd, code);
  });
}

MRESULT APIENTRY WinSendDlgItemMsg(HWND hwndDlg, ULONG idItem, ULONG msg, MPARAM mp1, MPARAM mp2) {
  HWND item = WinWindowFromID(hwndDlg, idItem);
  return item ? WinSendMsg(item, msg, mp1, mp2) : nullptr;
}

ULONG APIENTRY WinQueryDlgItemText(HWND hwndDlg, ULONG idItem, LONG cchBufferMax, PSZ pchBuffer) {
  HWND item = WinWindowFromID(hwndDlg, idItem);
  if (!item) return 0;
  LONG n = WinQueryWindowText(item, cchBufferMax, pchBuffer);
  return n < 0 ? 0 : static_cast<ULONG>(n);
}

LONG APIENTRY WinQueryDlgItemTextLength(HWND hwndDlg, ULONG idItem) {
  HWND item = WinWindowFromID(hwndDlg, idItem);
  return item ? WinQueryWindowTextLength(item) : 0;
}

BOOL APIENTRY WinSetDlgItemText(HWND hwndDlg, ULONG idItem, PCSZ pszText) {
  HWND item = WinWindowFromID(hwndDlg, idItem);
  if (!item || !WinSetWindowText(item, pszText)) return FALSE;
  // The control shows its new text at the next paint.
  WinInvalidateRect(item, nullptr, FALSE);
  return TRUE;
}

BOOL APIENTRY WinEnableWindowUpdate(HWND hwnd, BOOL fEnable) {
  using namespace os2::pm;
  WindowPtr w = wm().find_ours(hwnd);
  if (!w) return fail(PMERR_INVALID_HWND, FALSE);
  {
    // PM only flips the visibility bit: the window keeps its place and
    // nothing is hidden or repainted until drawing is enabled again.
    std::lock_guard guard(wm().lock());
    if (fEnable) w->style |= WS_VISIBLE;
    else w->style &= ~WS_VISIBLE;
  }
  if (fEnable) invalidate_window(hwnd, nullptr, true);
  return TRUE;
}

}  // extern "C"
