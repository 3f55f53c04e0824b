// How a one-line editor shows its EditLine in a box: where each character
// boundary lies (for the cursor, the selection and pointer hits), which
// character to show first so the cursor stays in sight, and the painting
// of text, selection and cursor. The entry field and the spin button's
// entry part both use it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gpi/canvas.h"
#include "gpi/font.h"
#include "os2/gpi.h"
#include "os2/win.h"
#include "pm/controls/edit_line.h"

namespace os2::pm::controls {

enum class Align { kLeft, kCenter, kRight };
enum class Masked { kNo, kYes };  // every character shown as "*"

class EditView {
 public:
  EditView(const gpi::Font& font, const EditLine& line, size_t first, const gpi::Rect& box, Align align,
           Masked masked);

  // The x (window coordinates) of the boundary before `position`.
  int x_of(size_t position) const;
  // The boundary nearest to x.
  size_t position_at(int x) const;
  // The first character to show so that the cursor is inside the box and
  // the box is not left half empty while earlier text is hidden.
  size_t first_showing_cursor() const;

  struct Look {
    gpi::Rgb foreground, background, hilite_foreground, hilite_background;
    bool focused = false;  // selection and cursor are shown
  };
  void paint(gpi::Canvas& canvas, const Look& look) const;

 private:
  int width_to(size_t position) const;  // the text's width up to a boundary
  int origin() const;                   // x of the boundary at m_first
  gpi::Point pen() const;               // where the whole text's baseline starts

  const gpi::Font& m_font;
  const EditLine& m_line;
  size_t m_first;
  gpi::Rect m_box;
  std::string m_shown;         // the text as drawn (asterisks when masked)
  std::vector<size_t> m_starts;  // where each drawn character starts in the line's text, then its end
  std::vector<int> m_xs;         // the x of each, from the text's start, then the whole width
  Align m_align;
};

// The window's font (PP_FONTNAMESIZE as the window inherits it).
std::shared_ptr<gpi::Font> window_font(HWND hwnd);
// The field's colours: its own background (white by default, never the
// dialog's), the inherited foreground (grey when disabled), and whether
// it has the focus.
EditView::Look edit_look(HWND hwnd);
// The window's own text follows the editor's, so WinQueryWindowText reads it.
void mirror_window_text(HWND hwnd, const std::string& text);
// The text a WM_SETWINDOWPARAMS carries (cut to its count), or nullopt
// when it sets no text.
std::optional<std::string_view> text_of_params(MPARAM mp1);

}  // namespace os2::pm::controls
