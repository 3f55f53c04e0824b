// The help window: a top-level frame whose client shows one panel's title
// and text, word-wrapped (help_layout.h), scrolled with the arrow keys,
// PageUp/PageDown, Home and End. Closing it (or Esc) only hides it; the
// help instance destroys it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "help/help_document.h"
#include "help/help_manager.h"

namespace os2::help {

// What a click on a link asks for: the panel it names.
using LinkHandler = std::function<void(const Link&)>;

// A hidden help window; returns its frame.
HWND create_help_window(LinkHandler follow);

// Shows the panel under the frame title given and brings the window to the
// top; the focus stays where it is.
void show_in_help_window(HWND frame, const Panel& panel, const std::string& frame_title);
void hide_help_window(HWND frame);

// The panel shown; nullopt while the window is hidden or shows none.
std::optional<ShownPanel> help_window_panel(HWND frame);

// Where the text stands, for tests: pixels scrolled down from the top, the
// most that can be scrolled, and the lines laid out for the current width.
struct HelpViewState {
  int scroll = 0;
  int max_scroll = 0;
  int text_width = 0;
  size_t line_count = 0;
};
std::optional<HelpViewState> help_view_state(HWND frame);
// The middle of the first link whose words are `text`, in the text view's
// window coordinates, while it is in sight; for tests.
std::optional<POINTL> link_point(HWND frame, std::string_view text);

}  // namespace os2::help
