// See help_instance.h.
#include "help/help_instance.h"

#include <sstream>

#include "help/help_library_path.h"
#include "help/help_window.h"
#include "pm/window_manager.h"

namespace os2::help {

// A failure here does not throw. The code stays in m_init_error for the caller to read through
// init_error().
HelpInstance::HelpInstance(HWND hwnd, const HELPINIT& init)
    : m_hwnd(hwnd),
      m_title(init.pszHelpWindowTitle ? init.pszHelpWindowTitle : ""),
      m_show_panel_ids(init.fShowPanelId == CMIC_SHOW_PANEL_ID) {
  open_libraries(init.pszHelpLibraryName);
  // The tables are loaded even when a library failed to open, but the library's error code is the
  // one kept.
  ULONG table_error = load_tables(init.phtHelpTable, init.hmodHelpTableModule);
  if (!m_init_error) m_init_error = table_error;
}


// Every library named (blank-separated) must open, else the instance
// shows nothing.
void HelpInstance::open_libraries(const char* names) {
  std::istringstream list(names ? names : "");
  std::string name;
  while (list >> name) {
    auto path = find_help_library(name);
    auto library = path ? HelpLibrary::open(*path) : res::Result<HelpLibrary>(res::Error{"not found"});
    if (!library) {
      // Drops the libraries already opened, so the empty list makes display() and display_number()
      // fail with HMERR_OPEN_LIB_FILE.
      m_libraries.clear();
      m_init_error = HMERR_OPEN_LIB_FILE;
      return;
    }
    m_libraries.push_back(std::move(*library));
  }
  // Reached with an empty list when names is null or holds only blanks.
  if (m_libraries.empty()) m_init_error = HMERR_OPEN_LIB_FILE;
}

// m_tables is replaced only after a successful load, so a failed one leaves the earlier tables in
// use.
ULONG HelpInstance::load_tables(PHELPTABLE table, HMODULE hmod) {
  auto tables = HelpTables::load(table, hmod);
  if (!tables) return HMERR_HELPTABLE_UNDEFINE;
  m_tables = std::move(*tables);
  return 0;
}

// Libraries are tried in the order they were named, so the first one holding the number wins. The
// pointer leads into m_libraries and must not outlive the instance.
const Panel* HelpInstance::find_panel(uint16_t number) const {
  for (const HelpLibrary& library : m_libraries)
    if (const Panel* panel = library.panel(number)) return panel;
  return nullptr;
}

const Panel* HelpInstance::find_panel(std::string_view name) const {
  for (const HelpLibrary& library : m_libraries)
    if (const Panel* panel = library.panel(name)) return panel;
  return nullptr;
}

// Returns the code it was given, so a caller can report and return in one statement. Without a
// frame the active frame is told, and with neither, app_window() gives 0 and no message is sent.
ULONG HelpInstance::fail(ULONG error, HWND frame) const {
  if (HWND app = app_window(frame ? frame : m_active_frame)) WinSendMsg(app, HM_ERROR, MPFROMLONG(error), nullptr);
  return error;
}

// For HM_PANELNAME the first parameter is a pointer to the name; for any other kind its low 16
// bits are the panel number. A null name goes to show() as a null panel and ends as
// HMERR_PANEL_NOT_FOUND.
ULONG HelpInstance::display(MPARAM name_or_number, MPARAM kind, HWND frame) {
  if (m_libraries.empty()) return fail(HMERR_OPEN_LIB_FILE, frame);
  if (LONGFROMMP(kind) == HM_PANELNAME) {
    const char* name = static_cast<const char*>(name_or_number);
    return show(name ? find_panel(std::string_view(name)) : nullptr, frame);
  }
  return display_number(SHORT1FROMMP(name_or_number), frame);
}

ULONG HelpInstance::display_number(uint16_t number, HWND frame) {
  if (m_libraries.empty()) return fail(HMERR_OPEN_LIB_FILE, frame);
  return show(find_panel(number), frame);
}

// With window title "Help", ids on and panel 12 titled "Open", this gives "Help - 12: Open".
// Without a window title it gives "12: Open", and a panel numbered 0 shows no id.
std::string HelpInstance::title_for(const Panel& panel) const {
  std::string title = m_title;
  if (!title.empty()) title += " - ";
  if (m_show_panel_ids && panel.number) title += std::to_string(panel.number) + ": ";
  return title + panel.title;
}

// A missing panel is reported before the help window is touched, so whatever it showed before
// stays there.
ULONG HelpInstance::show(const Panel* panel, HWND frame) {
  if (!panel) return fail(HMERR_PANEL_NOT_FOUND, frame);
  // The window may have gone with the program's other windows; make it anew.
  if (!m_help_window || !WinIsWindow(0, m_help_window)) m_help_window = create_help_window(link_follower());
  if (!m_help_window) return fail(HMERR_PANEL_NOT_FOUND, frame);
  show_in_help_window(m_help_window, *panel, title_for(*panel));
  return 0;
}

bool HelpInstance::has_entry(HWND frame) const {
  return frame && m_tables.item(WinQueryWindowUShort(frame, QWS_ID)) != nullptr;
}

// The instance is looked up when the link is clicked, so a window that
// outlives its instance follows nothing.
LinkHandler HelpInstance::link_follower() const {
  HWND hwnd = m_hwnd;
  return [hwnd](const Link& link) {
    // The shared pointer keeps the instance alive until the handler returns, even if it leaves the
    // registry while the panel is being shown.
    InstancePtr instance = registry().find(hwnd);
    if (!instance) return;
    HWND frame = instance->active_frame();
    if (link.kind == LinkKind::Number) instance->display_number(link.number, frame);
    if (link.kind == LinkKind::Name) instance->show(instance->find_panel(std::string_view(link.name)), frame);
  };
}

// The focus window's id, or its parents' up to the frame, in the subtable;
// else the application is asked, and extended help follows a FALSE.
void HelpInstance::help_for_focus(HWND frame) {
  USHORT frame_id = WinQueryWindowUShort(frame, QWS_ID);
  const res::HelpTableItem* item = m_tables.item(frame_id);
  if (!item) {
    fail(HMERR_HELPTABLE_UNDEFINE, frame);
    return;
  }
  HWND focus = WinQueryFocus(HWND_DESKTOP);
  // When the focus lies outside the frame, or on the frame itself, the walk is skipped and
  // focus_id is 0.
  bool inside = focus && WinIsChild(focus, frame) && focus != frame;
  // Goes from the focus window outwards, so a control's own entry wins over that of a window
  // containing it. The frame's id is not looked up as a subitem.
  for (HWND w = focus; inside && w && w != frame; w = WinQueryWindow(w, QW_PARENT)) {
    if (auto panel = m_tables.subitem_panel(*item, WinQueryWindowUShort(w, QWS_ID))) {
      display_number(*panel, frame);
      return;
    }
  }
  USHORT focus_id = inside ? WinQueryWindowUShort(focus, QWS_ID) : 0;
  // The application gets the frame's id in the low half and the focus window's in the high half. A
  // nonzero answer means it dealt with the request itself.
  MRESULT handled = WinSendMsg(app_window(frame), HM_HELPSUBITEM_NOT_FOUND, MPFROMLONG(HLPM_WINDOW),
                               MPFROM2SHORT(frame_id, focus_id));
  if (!LONGFROMMR(handled)) extended_help(frame);
}

// A frame without an entry, or with extended panel 0, is reported with HM_EXT_HELP_UNDEFINED and
// not through fail(), so no HM_ERROR is sent for it.
ULONG HelpInstance::extended_help(HWND frame) {
  const res::HelpTableItem* item = m_tables.item(WinQueryWindowUShort(frame, QWS_ID));
  if (!item || !item->extended_panel) {
    WinSendMsg(app_window(frame), HM_EXT_HELP_UNDEFINED, nullptr, nullptr);
    return HMERR_HELPTABLE_UNDEFINE;
  }
  return display_number(item->extended_panel, frame);
}

void HelpInstance::dismiss() { hide_help_window(m_help_window); }

// The handle may be stale if the window was destroyed elsewhere, hence the check. Clearing it lets
// a later show() create a new window.
void HelpInstance::close_window() {
  if (m_help_window && WinIsWindow(0, m_help_window)) WinDestroyWindow(m_help_window);
  m_help_window = 0;
}

std::optional<ShownPanel> HelpInstance::shown() const {
  if (!m_help_window) return std::nullopt;
  return help_window_panel(m_help_window);
}

// ---- Registry ---------------------------------------------------------------

void InstanceRegistry::add(InstancePtr instance) {
  std::lock_guard lock(m_mutex);
  // std::move is only a cast at this point. The pointer is emptied by the assignment, after hwnd()
  // has been read for the key.
  m_instances[instance->hwnd()] = std::move(instance);
}

// Returns an owning copy, so the caller can go on using the instance after the lock is released,
// even if another thread removes it.
InstancePtr InstanceRegistry::find(HWND instance) const {
  std::lock_guard lock(m_mutex);
  auto it = m_instances.find(instance);
  return it == m_instances.end() ? nullptr : it->second;
}

// The registry's reference is handed to the caller, so the instance is not destroyed while m_mutex
// is held. The frames that pointed to it go in the same locked step, so associated() does not name
// an instance already removed.
InstancePtr InstanceRegistry::remove(HWND instance) {
  std::lock_guard lock(m_mutex);
  auto it = m_instances.find(instance);
  if (it == m_instances.end()) return nullptr;
  InstancePtr removed = std::move(it->second);
  m_instances.erase(it);
  std::erase_if(m_frames, [&](const auto& pair) { return pair.second == instance; });
  return removed;
}

void InstanceRegistry::associate(HWND frame, HWND instance) {
  std::lock_guard lock(m_mutex);
  // A frame has one instance at a time; a second association replaces the first.
  m_frames[frame] = instance;
}

void InstanceRegistry::dissociate(HWND frame) {
  std::lock_guard lock(m_mutex);
  m_frames.erase(frame);
}

HWND InstanceRegistry::associated(HWND frame) const {
  std::lock_guard lock(m_mutex);
  auto it = m_frames.find(frame);
  return it == m_frames.end() ? 0 : it->second;
}

InstanceRegistry& registry() {
  // Allocated once and not deleted, so the registry can still be used while other static objects
  // are destroyed at exit.
  static auto* const instances = new InstanceRegistry();
  return *instances;
}

// ---- Windows ----------------------------------------------------------------

HWND app_window(HWND frame) {
  if (!frame) return 0;
  HWND client = WinWindowFromID(frame, FID_CLIENT);
  return client ? client : frame;
}

HWND frame_of(HWND hwnd) {
  // The lock is held for the whole climb, as each step reads a window's parent and looks that up
  // in turn.
  std::lock_guard guard(pm::wm().lock());
  for (pm::WindowPtr w = pm::wm().find_ours(hwnd); w; w = pm::wm().find_ours(w->parent))
    if (w->is_frame) return w->hwnd;
  return 0;
}

// Up the parents; a top-level window goes on to its owner.
ServedFrame serving_frame(HWND hwnd) {
  // The depth limit ends the climb should parent and owner links form a loop.
  for (int depth = 0; hwnd && depth < 256; ++depth) {
    if (HWND instance = registry().associated(hwnd)) return {hwnd, instance};
    HWND parent = WinQueryWindow(hwnd, QW_PARENT);
    bool top = !parent || parent == HWND_DESKTOP || parent == HWND_OBJECT;
    hwnd = top ? WinQueryWindow(hwnd, QW_OWNER) : parent;
  }
  return {};
}

}  // namespace os2::help
