// The memory desktop: a deterministic, in-process desktop with no display.
// The layer runs on it when no window system is reachable, and tests drive
// it through the control calls below: they add other programs, move the
// pointer, press buttons and keys, advance a manual clock, and read back
// what the layer did (activations, moves, restacking, launches, paints).
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>

#include "desktop/desktop.h"
#include "gpi/argb_image.h"
#include "gpi/pixel_buffer.h"

namespace os2::desktop {

class MemoryDesktop final : public Desktop {
 public:
  // One entry of the action log: what the layer (or a test) did to a window.
  struct LogEntry {
    enum class Kind { kActivated, kMoved, kRestacked, kMinimized, kMaximized, kRestored, kShown, kHidden, kLaunched };
    Kind kind;
    WindowId id = 0;  // 0 for kLaunched
    Rect frame;       // kMoved: the new frame
    std::string path; // kLaunched
  };
  struct SurfaceRecord {
    SurfaceInfo info;
    std::vector<Rect> paints;  // every painted rectangle, oldest first
    std::shared_ptr<gpi::PixelBuffer> pixels;  // what was painted, made on first use
    gpi::ArgbImage icon;                       // as the layer last set it
  };

  MemoryDesktop();

  // ---- Desktop ----
  const char* backend_name() const override { return "memory"; }
  uint64_t now_ms() const override;
  Size screen_size() const override;
  PointerState pointer() const override;
  std::vector<Rect> monitors() const override;
  std::optional<Rect> active_fullscreen_area() const override;
  std::vector<ForeignProgram> foreign_programs() const override;
  std::optional<ForeignProgram> foreign_program(WindowId id) const override;
  bool is_foreign(WindowId id) const override;
  WindowId foreign_window_at(int32_t x, int32_t y) const override;
  std::vector<WindowId> stacking() const override;
  WindowId active_window() const override;
  bool activate(WindowId id) override;
  void deactivate(WindowId id) override;
  bool restack(WindowId id, StackPlace place, WindowId sibling) override;
  bool move_foreign(WindowId id, const Rect& frame) override;
  bool set_foreign_visible(WindowId id, bool visible) override;
  bool set_foreign_state(WindowId id, WindowState state) override;
  WindowId create_surface(const SurfaceInfo& info) override;
  void destroy_surface(WindowId id) override;
  void update_surface(WindowId id, const SurfaceInfo& info) override;
  void surface_painted(WindowId id, const Rect& area) override;
  std::shared_ptr<gpi::PixelBuffer> surface_pixels(WindowId id) override;
  void set_surface_icon(WindowId id, const gpi::ArgbImage& icon) override;
  // Starts nothing: records the path and gives the next made-up process
  // id, which tests may give a program of their own (add_program's pid).
  std::optional<uint32_t> launch(const std::string& path) override;
  void answer_drag(uint64_t drag, uint64_t sequence, DropAction action) override;
  void finish_drag(uint64_t drag, bool accepted) override;
  // The layer's own drag follows the pointer over our surfaces while the
  // button is held (move_pointer, release_button): no pointer events
  // meanwhile, as the drag holds the pointer.
  uint64_t begin_drag(const DragContent& content) override;
  std::vector<Event> take_events() override;
  void set_wake_handler(std::function<void()> handler) override;
  void watch_pointer(bool on) override { m_watching_pointer = on; }

  // ---- Test control ----
  // Whether the process last said it watches the pointer over the whole
  // screen (an input hook of a program is set).
  bool watching_pointer() const { return m_watching_pointer; }
  // Back to the start state: 1024x768 screen, no programs, pointer at
  // (0,0) with nothing held, real clock, empty log. Surfaces stay (they
  // belong to live windows).
  void reset();
  void set_screen_size(int32_t cx, int32_t cy);
  // The monitors (memory_desktop_monitors.cpp); none given means the
  // whole screen is one. reset() goes back to none.
  void set_monitors(std::vector<Rect> monitors);
  // Another program's window shows full screen, or no longer does; it
  // counts while it is the active window. reset() clears every flag.
  void set_fullscreen(WindowId id, bool fullscreen);

  WindowId add_program(const std::string& title, const Rect& frame, bool visible = true,
                       WindowState state = WindowState::kNormal, uint32_t pid = 0);
  void remove_program(WindowId id);
  void set_program_title(WindowId id, const std::string& title);
  // The user clicks another program: it is raised and activated, and the
  // layer hears of it.
  void user_activate(WindowId id);
  // The user closes one of our surfaces (its close button).
  void user_close(WindowId surface);
  void user_drop(WindowId surface, int32_t x, int32_t y, std::vector<std::string> paths);

  // Another program drags `content` over our surfaces (memory_desktop_drag.cpp):
  // a drag begins, moves over a surface to desktop points (each move gives
  // the position's number the layer answers), then leaves or is dropped.
  // What the layer answered and how it finished are kept per drag.
  struct DragRecord {
    uint64_t sequence = 0;  // the latest position
    std::optional<DropAction> answer;  // to the latest position, once given
    std::optional<bool> finished;      // the layer's finish_drag, once called
  };
  uint64_t user_drag_begin(DragContent content);
  uint64_t user_drag_to(uint64_t drag, WindowId surface, int32_t x, int32_t y);
  void user_drag_leave(uint64_t drag);
  void user_drag_drop(uint64_t drag);
  std::optional<DragRecord> drag_record(uint64_t drag) const;
  // The layer's own drag under way (begin_drag), 0 for none; its record
  // is drag_record's.
  uint64_t own_drag() const;

  void move_pointer(int32_t x, int32_t y);
  void press_button(Button button);
  void release_button(Button button);
  // Holds or releases shift keys (Modifier bits); they show in pointer
  // events and WinGetKeyState, and are not reported as events of their own.
  void set_modifiers(uint32_t modifiers);
  // A key typed into the active surface: a down and an up event.
  void type_key(uint32_t character, uint32_t virtual_key = 0, uint32_t modifiers = 0);

  // The manual clock: once switched on, time moves only by advance().
  void use_manual_clock(uint64_t start_ms = 0);
  void use_real_clock();
  void advance_clock(uint64_t ms);
  bool manual_clock() const override;

  std::vector<LogEntry> log() const;
  void clear_log();
  std::vector<std::string> launched() const;
  std::optional<SurfaceRecord> surface(WindowId id) const;
  std::vector<WindowId> surfaces() const;

  // The screen as a person would see it: the desktop background, other
  // programs as outlined boxes with their titles, and our visible,
  // unminimized surfaces with what was painted into them, bottom to top.
  gpi::PixelBuffer screen_image() const;
  // Writes screen_image() as a PNG file. With OS2_SCREENSHOT set to a
  // path, the layer writes it there whenever one of our surfaces closes,
  // so a program run on the memory desktop leaves a picture of its windows.
  std::error_code write_screen_image(const std::filesystem::path& file) const;

 private:
  struct Window {
    bool foreign = false;
    ForeignProgram program;  // foreign windows
    SurfaceRecord surface;   // our surfaces
  };

  void push_event(Event event);
  // A foreign window changed: its event is queued and the hit grid is
  // stale. Call locked, and wake() once unlocked.
  void program_changed_locked(ProgramChanged::Kind kind, WindowId id);
  void build_hit_grid() const;
  void record(LogEntry::Kind kind, WindowId id, const Rect& frame = {});
  void raise_locked(WindowId id);
  void erase_from_stack(WindowId id);
  PointerEvent pointer_event(PointerEvent::Kind kind, uint32_t button);
  Window* find(WindowId id);
  const Window* find(WindowId id) const;
  void wake();

  mutable std::mutex m_mutex;
  std::map<WindowId, Window> m_windows;
  std::vector<WindowId> m_program_order;  // foreign programs, listing order
  std::vector<WindowId> m_stack;          // bottom to top
  WindowId m_active = 0;
  WindowId m_next_id = 0x100;
  uint32_t m_next_launch_pid = 40000;
  Size m_screen{1024, 768};
  std::vector<Rect> m_monitors;          // empty: the whole screen
  std::vector<WindowId> m_fullscreen;    // foreign windows shown full screen
  PointerState m_pointer;
  bool m_manual_clock = false;
  bool m_watching_pointer = false;
  uint64_t m_manual_now = 0;
  std::vector<Event> m_events;
  std::vector<LogEntry> m_log;
  std::vector<std::string> m_launched;
  std::function<void()> m_wake;
  struct Drag {
    std::shared_ptr<const DragContent> content;
    DragRecord record;
  };
  std::map<uint64_t, Drag> m_drags;
  uint64_t m_next_drag = 1;
  struct OwnDrag {
    uint64_t id = 0;        // 0: none under way
    WindowId over = 0;      // our surface under the pointer
    bool dropped = false;   // DragDropped went out; finish_drag ends it
    bool release_due = false;  // the button went up before the answer came
  } m_own_drag;
  void own_drag_moved_locked();
  void own_drag_released_locked();
  WindowId surface_at_locked(int32_t x, int32_t y) const;

  // Where the foreign windows lie, so that foreign_window_at looks only at
  // those near the point: each cell of a grid over the screen lists the
  // shown, unminimized foreign windows that overlap it, topmost first.
  // Built on the first question after a change.
  struct HitGrid {
    bool stale = true;
    int32_t columns = 0;
    int32_t rows = 0;
    std::vector<std::vector<WindowId>> cells;
  };
  mutable HitGrid m_hit;
};

// The process's desktop as the memory backend, or null when another
// backend runs. Tests use it to drive the desktop.
MemoryDesktop* memory_desktop();

}  // namespace os2::desktop
