// The list box tests' set-up: a frame whose recorder client owns one list
// box of a given style, rows of a fixed height, and short ways to send
// LM_* messages and count what the owner heard.
#pragma once

#include <string>
#include <vector>

#include "pm_fixture.h"

namespace listboxtest {

constexpr int kRowHeight = 20;
constexpr int kBoxHeight = 5 * kRowHeight + 4;  // five rows inside the border
constexpr USHORT kId = 300;

class ListBoxTest : public pmtest::PmTest {
 protected:
  HWND make_list(ULONG style = 0) {
    frame = make_frame("List", FCF_TITLEBAR, &client);
    WinSetWindowPos(frame, HWND_TOP, 100, 100, 300, 200, SWP_MOVE | SWP_SIZE | SWP_SHOW);
    log().name(client, "owner");
    list = WinCreateWindow(client, WC_LISTBOX, "", WS_VISIBLE | WS_TABSTOP | style, 10, 10, 150, kBoxHeight, client,
                           HWND_TOP, kId, nullptr, nullptr);
    log().name(list, "list");
    WinSendMsg(list, LM_SETITEMHEIGHT, MPFROMLONG(kRowHeight), nullptr);
    return list;
  }
  void TearDown() override {
    if (frame) WinDestroyWindow(frame);
    PmTest::TearDown();
  }

  ULONG send(ULONG msg, MPARAM mp1 = nullptr, MPARAM mp2 = nullptr) const {
    return LONGFROMMR(WinSendMsg(list, msg, mp1, mp2));
  }
  ULONG insert(const char* text, SHORT where = LIT_END) const {
    return send(LM_INSERTITEM, MPFROMSHORT(where), MPFROMP(text));
  }
  void fill(const std::vector<std::string>& texts) const {
    for (const auto& t : texts) insert(t.c_str());
  }
  std::string text(SHORT index) const {
    char buffer[256];
    send(LM_QUERYITEMTEXT, MPFROM2SHORT(index, sizeof buffer), MPFROMP(buffer));
    return buffer;
  }
  std::vector<int> selection() const {
    std::vector<int> found;
    for (ULONG i = send(LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST)); i != 0xFFFF && found.size() < 100;
         i = send(LM_QUERYSELECTION, MPFROMSHORT(i)))
      found.push_back(static_cast<int>(i));
    return found;
  }
  // WM_CONTROL notifications with the code that the owner heard.
  int heard(USHORT code) const {
    int n = 0;
    for (const auto& e : log().entries())
      n += e.hwnd == client && e.msg == WM_CONTROL && LONGFROMMP(e.mp1) == ((ULONG(code) << 16) | kId);
    return n;
  }
  // The middle of a visible row, in the list box's coordinates.
  MPARAM row_point(int row) const { return MPFROM2SHORT(20, kBoxHeight - 2 - row * kRowHeight - kRowHeight / 2); }
  void vkey(USHORT vk, USHORT extra = 0) const {
    WinSendMsg(list, WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY | extra, 1, 0), MPFROM2SHORT(0, vk));
  }
  void character(char c) const { WinSendMsg(list, WM_CHAR, MPFROMSH2CH(KC_CHAR, 1, 0), MPFROM2SHORT(c, 0)); }

  HWND frame = 0, client = 0, list = 0;
};

}  // namespace listboxtest
