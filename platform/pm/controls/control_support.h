// What the control classes share: a table of per-window private state, a
// paint scope that hands out the raster canvas, the control's colours and
// font, mnemonic matching, and notifying the owner. Each control file
// keeps its own state struct and window procedure and uses these.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "gpi/canvas.h"
#include "gpi/text_box.h"
#include "os2/controls.h"

namespace os2::pm::controls {

// The private state of every window of one class, made at WM_CREATE and
// dropped at WM_DESTROY.
template <typename State>
class StateTable {
 public:
  std::shared_ptr<State> create(HWND hwnd) {
    std::lock_guard lock(m_mutex);
    return m_states[hwnd] = std::make_shared<State>();
  }
  std::shared_ptr<State> find(HWND hwnd) const {
    std::lock_guard lock(m_mutex);
    auto it = m_states.find(hwnd);
    return it == m_states.end() ? nullptr : it->second;
  }
  void erase(HWND hwnd) {
    std::lock_guard lock(m_mutex);
    m_states.erase(hwnd);
  }

 private:
  mutable std::mutex m_mutex;
  std::map<HWND, std::shared_ptr<State>> m_states;
};

// WinBeginPaint..WinEndPaint around a control's painting. canvas() is null
// when the window draws nowhere (no surface), and then nothing is drawn.
class PaintScope {
 public:
  explicit PaintScope(HWND hwnd);
  ~PaintScope();
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;

  gpi::Canvas* canvas() const { return m_canvas; }
  gpi::Rect bounds() const { return m_bounds; }  // the whole window

 private:
  HPS m_hps = 0;
  gpi::Canvas* m_canvas = nullptr;
  gpi::Rect m_bounds;
};

struct Colors {
  gpi::Rgb foreground;
  gpi::Rgb background;
};
// PP_FOREGROUNDCOLOR and PP_BACKGROUNDCOLOR as the window inherits them;
// the system's window text on the dialog background when unset.
Colors control_colors(HWND hwnd);

// Text in the window's font (PP_FONTNAMESIZE, inherited), laid out as
// WinDrawText does; the extent of the drawn line.
gpi::TextBoxResult draw_control_text(gpi::Canvas* canvas, HWND hwnd, std::string_view text, const gpi::Rect& box,
                                     gpi::Rgb foreground, gpi::Rgb background, uint32_t flags);
int control_line_height(HWND hwnd);

std::string window_text(HWND hwnd);
// Whether `character` is the one after the "~" in the text (any case).
bool matches_mnemonic(std::string_view text, USHORT character);

bool has_focus(HWND hwnd);
USHORT control_id(HWND hwnd);
// WM_CONTROL to the owner: the id and the code in mp1, the window in mp2.
void notify_owner(HWND hwnd, USHORT code);
// A key the control does not use goes on to its owner (the dialog).
MRESULT pass_key_to_owner(HWND hwnd, MPARAM mp1, MPARAM mp2);

// Registration of each class (done once, when the library loads).
void register_button_class();
void register_static_class();
void register_entry_field_class();
void register_list_box_class();
void register_spin_button_class();
void register_notebook_class();
void register_menu_class();

}  // namespace os2::pm::controls
