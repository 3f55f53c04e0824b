// A help instance: the help library it opened, its help table, the frames
// it is associated with, and its help window. The instance is an object
// window of a private class that answers the HM_ messages; the registry
// maps instance windows and associated frames to instances.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "help/help_library.h"
#include "help/help_manager.h"
#include "help/help_tables.h"

namespace os2::help {

class HelpInstance {
 public:
  HelpInstance(HWND hwnd, const HELPINIT& init);
  HelpInstance(const HelpInstance&) = delete;
  HelpInstance& operator=(const HelpInstance&) = delete;

  HWND hwnd() const { return m_hwnd; }
  // 0, or the HMERR_ code of what failed when the instance was made.
  ULONG init_error() const { return m_init_error; }

  void set_active_frame(HWND frame) { m_active_frame = frame; }
  HWND active_frame() const { return m_active_frame; }

  // HM_DISPLAY_HELP: 0, or the HMERR_ code (also told to the application
  // window of `frame` with HM_ERROR).
  ULONG display(MPARAM name_or_number, MPARAM kind, HWND frame);
  ULONG display_number(uint16_t number, HWND frame);
  // Whether the help table has an entry for the frame's id.
  bool has_entry(HWND frame) const;
  // Help for the focus window as the frame's help table entry gives it.
  void help_for_focus(HWND frame);
  // HM_EXT_HELP: the frame's extended help panel.
  ULONG extended_help(HWND frame);
  ULONG load_tables(PHELPTABLE table, HMODULE hmod);

  void dismiss();
  // Destroys the help window (when the instance is destroyed).
  void close_window();
  HWND help_window() const { return m_help_window; }
  std::optional<ShownPanel> shown() const;

 private:
  void open_libraries(const char* names);
  const Panel* find_panel(uint16_t number) const;
  const Panel* find_panel(std::string_view name) const;
  ULONG show(const Panel* panel, HWND frame);
  std::function<void(const Link&)> link_follower() const;
  ULONG fail(ULONG error, HWND frame) const;
  std::string title_for(const Panel& panel) const;

  HWND m_hwnd;
  std::vector<HelpLibrary> m_libraries;  // in the order named; panels are looked up in turn
  HelpTables m_tables;
  ULONG m_init_error = 0;
  std::string m_title;
  bool m_show_panel_ids = false;
  HWND m_active_frame = 0;
  HWND m_help_window = 0;  // the help window's frame, made on first display
};

using InstancePtr = std::shared_ptr<HelpInstance>;

// The instances by their window, and the associations of frames.
class InstanceRegistry {
 public:
  void add(InstancePtr instance);
  InstancePtr find(HWND instance) const;
  InstancePtr remove(HWND instance);  // with all its associations

  void associate(HWND frame, HWND instance);
  void dissociate(HWND frame);
  // The instance associated with this very frame, if any.
  HWND associated(HWND frame) const;

 private:
  mutable std::mutex m_mutex;
  std::map<HWND, InstancePtr> m_instances;
  std::map<HWND, HWND> m_frames;  // frame -> instance
};

InstanceRegistry& registry();

// The application window of a frame: its client, or the frame itself.
HWND app_window(HWND frame);
// The window itself if it is a frame, else its nearest frame ancestor.
HWND frame_of(HWND hwnd);
// The first window going up from hwnd (parents, then owners of top-level
// windows) that has an instance; that window and its instance.
struct ServedFrame {
  HWND frame = 0;
  HWND instance = 0;
};
ServedFrame serving_frame(HWND hwnd);

// The instance window's class, registered with the library.
const char* instance_class();

}  // namespace os2::help
