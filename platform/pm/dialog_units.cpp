// The font box behind dialog units and text layout. One dialog unit is a
// quarter of the dialog font's average character width across and an
// eighth of its character height up, from the real face the name maps to.
#include <string>

#include "gpi/dialog_units.h"
#include "pm/messages.h"
#include "pm/paint.h"
#include "pm/pres_params.h"
#include "pm/window_manager.h"

namespace os2::pm {

namespace {
constexpr std::string_view kDefaultFont = "8.Helv";
}

FontBox font_box_of_name(std::string_view font_name_size) {
  gpi::CharBox box = gpi::dialog_char_box(font_name_size);
  return {box.ave_char_width, box.char_height};
}

std::string font_name_of_window(HWND hwnd) {
  auto value = find_pres_param(hwnd, PP_FONTNAMESIZE, true);
  if (!value || value->empty()) return std::string(kDefaultFont);
  std::string name(value->begin(), value->end());
  return name.c_str();  // stop at the terminating zero
}

FontBox font_box_of_window(HWND hwnd) { return font_box_of_name(font_name_of_window(hwnd)); }

}  // namespace os2::pm

extern "C" BOOL APIENTRY WinMapDlgPoints(HWND hwndDlg, PPOINTL prgwptl, ULONG cwpt, BOOL fCalcWindowCoords) {
  using namespace os2::pm;
  if (hwndDlg != HWND_DESKTOP && !wm().find_ours(hwndDlg)) return fail(PMERR_INVALID_HWND, FALSE);
  if (cwpt && !prgwptl) return fail(PMERR_INVALID_PARAMETER, FALSE);
  FontBox box = font_box_of_window(hwndDlg);
  for (ULONG i = 0; i < cwpt; ++i) {
    POINTL& p = prgwptl[i];
    if (fCalcWindowCoords) {
      p.x = p.x * box.ave_char_width / 4;
      p.y = p.y * box.char_height / 8;
    } else {
      p.x = p.x * 4 / box.ave_char_width;
      p.y = p.y * 8 / box.char_height;
    }
  }
  return TRUE;
}
