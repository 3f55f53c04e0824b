// The Window List page's list-box routines: list boxes to multi-strings and
// back, reselection by title, and the refill of the switch-list box.
#include "list_box_routines.h"

#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "engine_state.h"
#include "multi_string.h"
#include "switch_list.h"

std::string ListItemText(HWND listBox, SHORT index) {
  SHORT length = (SHORT)SHORT1FROMMR(WinSendMsg(listBox, LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(index), 0));
  if (length <= 0) return std::string();
  std::string text((size_t)length + 1, '\0');
  WinSendMsg(listBox, LM_QUERYITEMTEXT, MPFROM2SHORT(index, length + 1), (MPARAM)text.data());
  text.resize(strnlen(text.c_str(), (size_t)length));
  return text;
}

static SHORT ItemCount(HWND dlg, ULONG id) {
  return (SHORT)SHORT1FROMMR(WinSendDlgItemMsg(dlg, id, LM_QUERYITEMCOUNT, 0, 0));
}

// Selected item indexes in index order, from LIT_FIRST until LIT_NONE.
static std::vector<SHORT> SelectedItems(HWND dlg, ULONG id) {
  std::vector<SHORT> items;
  SHORT from = LIT_FIRST;
  for (;;) {
    SHORT found = (SHORT)SHORT1FROMMR(WinSendDlgItemMsg(dlg, id, LM_QUERYSELECTION, MPFROMSHORT(from), 0));
    // A list box that answers in a circle must not hold us here.
    if (found == LIT_NONE || found < 0 || (from != LIT_FIRST && found <= from)) break;
    items.push_back(found);
    from = found;
  }
  return items;
}

static std::vector<SHORT> AllItems(HWND dlg, ULONG id) {
  std::vector<SHORT> items;
  for (SHORT i = 0, n = ItemCount(dlg, id); i < n; i++) items.push_back(i);
  return items;
}

// Builds the multi-string of the given items' texts. Item texts are counted
// in 16 bits by the list box; the sum is checked against the limit before
// anything is allocated. An empty text is left out: a multi-string cannot
// hold one, and it would end the list early, hiding the texts behind it.
static BOOL ItemsToMultiString(HWND dlg, ULONG id, const std::vector<SHORT>& items, PCONFIGBLOCK list) {
  std::vector<SHORT> lengths;
  ULONG size = 1;
  for (SHORT item : items) {
    SHORT length = (SHORT)SHORT1FROMMR(WinSendDlgItemMsg(dlg, id, LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(item), 0));
    lengths.push_back(length > 0 ? length : 0);
    if (length > 0) size += (ULONG)length + 1;
    if (size > MAX_MULTISTRING) return FALSE;
  }
  PBYTE data = (PBYTE)calloc(size, 1);
  if (data == NULL) return FALSE;
  ULONG at = 0;
  for (size_t i = 0; i < items.size(); i++) {
    if (lengths[i] == 0) continue;
    WinSendDlgItemMsg(dlg, id, LM_QUERYITEMTEXT, MPFROM2SHORT(items[i], lengths[i] + 1), (MPARAM)(data + at));
    ULONG copied = (ULONG)strnlen((const char*)data + at, (size_t)lengths[i]);
    if (copied == 0) continue;  // the text went away; leave no empty string
    data[at + copied] = 0;
    at += copied + 1;
  }
  FreeBlock(list);
  list->data = data;
  list->size = size;
  return TRUE;
}

BOOL ListToMultiString(HWND dlg, ULONG id, PCONFIGBLOCK list) {
  return ItemsToMultiString(dlg, id, AllItems(dlg, id), list);
}

BOOL SelectionToMultiString(HWND dlg, ULONG id, PCONFIGBLOCK list) {
  return ItemsToMultiString(dlg, id, SelectedItems(dlg, id), list);
}

void MultiStringToList(HWND dlg, ULONG id, const CONFIGBLOCK* list) {
  WinSendDlgItemMsg(dlg, id, LM_DELETEALL, 0, 0);
  MSCURSOR cursor;
  MultiStringBegin(&cursor, list);
  for (PCSZ s = MultiStringCurrent(&cursor); *s; MultiStringAdvance(&cursor), s = MultiStringCurrent(&cursor))
    WinSendDlgItemMsg(dlg, id, LM_INSERTITEM, MPFROMSHORT(LIT_END), (MPARAM)s);
}

// Whole text, any case: no LSS_ flag; only the first match is selected.
static void SelectText(HWND dlg, ULONG id, PCSZ text) {
  SHORT found =
      (SHORT)SHORT1FROMMR(WinSendDlgItemMsg(dlg, id, LM_SEARCHSTRING, MPFROM2SHORT(0, LIT_FIRST), (MPARAM)text));
  if (found != LIT_NONE && found != LIT_ERROR)
    WinSendDlgItemMsg(dlg, id, LM_SELECTITEM, MPFROMSHORT(found), MPFROMSHORT(TRUE));
}

static void DeselectAll(HWND dlg, ULONG id) {
  WinSendDlgItemMsg(dlg, id, LM_SELECTITEM, MPFROMSHORT(LIT_NONE), MPFROMSHORT(FALSE));
}

void SelectMatching(HWND dlg, ULONG id, const CONFIGBLOCK* list) {
  DeselectAll(dlg, id);
  MSCURSOR cursor;
  MultiStringBegin(&cursor, list);
  for (PCSZ s = MultiStringCurrent(&cursor); *s; MultiStringAdvance(&cursor), s = MultiStringCurrent(&cursor))
    SelectText(dlg, id, s);
}

// The texts of the selected items, however long together: the refill only
// keeps them to reselect, so the limit of stored lists does not apply.
static std::vector<std::string> SelectedTexts(HWND dlg, ULONG id) {
  std::vector<std::string> texts;
  HWND box = WinWindowFromID(dlg, id);
  for (SHORT item : SelectedItems(dlg, id)) {
    std::string text = ListItemText(box, item);
    if (!text.empty()) texts.push_back(text);
  }
  return texts;
}

void FillSwitchListBox(HWND page, ULONG id) {
  LONG count = QuerySwitchListBuffer(Hab);
  if (count < 0 || SwitchListBuffer == NULL) return;
  std::vector<std::string> kept = SelectedTexts(page, id);
  WinSendDlgItemMsg(page, id, LM_DELETEALL, 0, 0);
  // Each title goes in at the top, so the box shows the switch list upside
  // down. Every entry is listed, hidden ones and repeated titles included.
  for (LONG i = 0; i < count; i++) {
    const SWCNTRL& entry = SwitchListBuffer->aswentry[i].swctl;
    char title[sizeof entry.szSwtitle + 1];
    size_t length = strnlen(entry.szSwtitle, sizeof entry.szSwtitle);
    memcpy(title, entry.szSwtitle, length);
    title[length] = 0;
    WinSendDlgItemMsg(page, id, LM_INSERTITEM, MPFROMSHORT(0), (MPARAM)title);
  }
  DeselectAll(page, id);
  for (const std::string& text : kept) SelectText(page, id, text.c_str());
}
