// The spin button's private parts shared by its files: the state of one
// spin button and the layout of its entry part and arrows.
// spin_button.cpp holds the window procedure and the value;
// spin_button_paint.cpp the layout and the painting.
#pragma once

#include <string>
#include <vector>

#include "gpi/geometry.h"
#include "os2/controls.h"
#include "pm/controls/edit_line.h"
#include "pm/controls/edit_view.h"

namespace os2::pm::controls {

enum class Arrow { kNone, kUp, kDown };

struct SpinButtonState {
  EditLine line;                   // the entry part: the value as shown or as typed
  size_t first = 0;                // first shown character of the entry part
  LONG value = 0;                  // numeric: the current value
  LONG lower = 0, upper = 0;       // numeric: the limits, both included
  std::vector<std::string> items;  // SPBM_SETARRAY: the values to spin through (empty: numeric)
  size_t index = 0;                // the current item of an array
  Arrow pressed = Arrow::kNone;    // the arrow held down (pointer or key), drawn pressed
  bool by_pointer = false;         // the held arrow is the pointer's: the repeat timer runs
};

struct SpinLayout {
  gpi::Rect entry;       // the text of the entry part
  gpi::Rect up, down;    // the arrow buttons
  gpi::Rect frame;       // the whole control
  bool border = true;    // no SPBS_NOBORDER
  Align align = Align::kLeft;  // the SPBS_JUST* style
};
SpinLayout spin_layout(HWND hwnd);
Arrow arrow_at(const SpinLayout& layout, int x, int y);

void paint_spin_button(HWND hwnd, const SpinButtonState& s);

}  // namespace os2::pm::controls
