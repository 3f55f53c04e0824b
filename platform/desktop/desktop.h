// The Desktop: the layer's only way to the world outside the process.
// PM (platform/pm) talks to the screen, the pointer, other programs'
// windows, the launcher and the clock through this interface and nothing
// else. Backends sit beside it (memory_desktop.*, x11/); only
// desktop_select.cpp knows which one runs.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <memory>
#include <vector>

namespace os2::gpi {
class PixelBuffer;
struct ArgbImage;
}

namespace os2::desktop {

// A top-level window on the desktop: one of our surfaces or another
// program's frame. Surfaces and foreign windows share one id space.
using WindowId = uint64_t;

// Desktop coordinates: origin bottom-left, y up, as PM counts them.
struct Rect {
  int32_t x = 0;
  int32_t y = 0;
  int32_t cx = 0;
  int32_t cy = 0;
  bool contains(int32_t px, int32_t py) const { return px >= x && px < x + cx && py >= y && py < y + cy; }
  bool operator==(const Rect&) const = default;
};

struct Size {
  int32_t cx = 0;
  int32_t cy = 0;
};

// Pointer buttons in PM's numbering: 1 left, 2 right, 3 middle.
enum Button : uint32_t { kButton1 = 1, kButton2 = 2, kButton3 = 4 };
// Shift keys, as bits of PointerState::modifiers.
enum Modifier : uint32_t { kShift = 1, kCtrl = 2, kAlt = 4 };

struct PointerState {
  int32_t x = 0;
  int32_t y = 0;
  uint32_t buttons = 0;    // Button bits held
  uint32_t modifiers = 0;  // Modifier bits held
};

enum class WindowState { kNormal, kMinimized, kMaximized };

struct ForeignProgram {
  WindowId id = 0;
  uint32_t pid = 0;
  std::string title;
  Rect frame;
  bool visible = true;
  WindowState state = WindowState::kNormal;
};

// What our layer tells the desktop about one of its top-level windows.
struct SurfaceInfo {
  std::string title;
  Rect frame;
  bool visible = false;
  WindowState state = WindowState::kNormal;
  // A pop-up (menu, list drop-down): placed where the layer puts it, with
  // no window-manager frame, and never activated by the desktop.
  bool popup = false;
  // False for a frame the user may not size (a dialog border).
  bool sizeable = true;
};

enum class StackPlace { kTop, kBottom, kBehind };

// ---- Events the desktop reports to the layer --------------------------------
struct PointerEvent {
  enum class Kind { kMove, kDown, kUp } kind = Kind::kMove;
  uint32_t button = 0;  // the Button that went down or up
  PointerState state;   // after the event
  uint64_t time = 0;
};

struct KeyEvent {
  uint32_t character = 0;      // 0 for a virtual key alone
  uint32_t virtual_key = 0;    // VK_* or 0
  uint32_t modifiers = 0;      // Modifier bits
  bool key_up = false;
  uint64_t time = 0;
};

// Another program (or the user) changed the stack or activation.
struct StackChanged {
  WindowId id = 0;
};
struct ActivationChanged {
  WindowId id = 0;  // the newly active window, 0 for none
};
// Another program's window came, went, was retitled, or changed its frame,
// visibility or state. PM keeps its switch list from these (restacking
// comes as StackChanged), so a query copies what it holds.
struct ProgramChanged {
  enum class Kind { kAdded, kRemoved, kRetitled, kChanged } kind = Kind::kChanged;
  WindowId id = 0;
};
// The user asked to close one of our surfaces.
struct CloseRequested {
  WindowId surface = 0;
};
// Files dropped on one of our surfaces, at a desktop point.
struct FilesDropped {
  WindowId surface = 0;
  int32_t x = 0;
  int32_t y = 0;
  std::vector<std::string> paths;
};

// A drag of another program (or another process of the layer) over our
// surfaces. What it carries: the host files it offers and, when the layer
// of another process started it, that process's drag items serialized
// (pm/drag/item_wire.h); the items are preferred when both are there.
struct DragContent {
  std::vector<std::string> paths;
  std::string items;
};
// The drag's pointer is over one of our surfaces, at a desktop point. The
// layer answers every one with Desktop::answer_drag; the other program
// waits for the answer, so it must come.
struct DragOver {
  uint64_t drag = 0;      // the same from the drag's first DragOver to its end
  uint64_t sequence = 0;  // this position's number, given back with the answer
  WindowId surface = 0;
  int32_t x = 0;
  int32_t y = 0;
  std::shared_ptr<const DragContent> content;
};
// The drag left our surfaces, or ended without a drop on them.
struct DragLeft {
  uint64_t drag = 0;
};
// The drag was dropped at its last DragOver point. The layer ends it with
// Desktop::finish_drag.
struct DragDropped {
  uint64_t drag = 0;
};

// A drag the layer began (Desktop::begin_drag) is over: dropped on a
// target that took it, or not.
struct DragFinished {
  uint64_t drag = 0;
  bool taken = false;
};

// The window manager moved or sized one of our surfaces (desktop
// coordinates); the layer moves its window to match.
struct SurfaceMoved {
  WindowId surface = 0;
  Rect frame;
};
// The window manager (or the user through it) minimized or restored one of
// our surfaces.
struct SurfaceStateChanged {
  WindowId surface = 0;
  WindowState state = WindowState::kNormal;
};
// The desktop went away (the display server ended): the layer ends its
// message loops as a WM_QUIT would.
struct DesktopLost {
  std::string reason;
};

using Event = std::variant<PointerEvent, KeyEvent, StackChanged, ActivationChanged, CloseRequested, FilesDropped,
                           ProgramChanged, SurfaceMoved, SurfaceStateChanged, DesktopLost, DragOver, DragLeft,
                           DragDropped, DragFinished>;

// What a drop would do, as the target answered a DragOver.
enum class DropAction { kNone, kCopy, kMove, kLink };

class Desktop {
 public:
  virtual ~Desktop() = default;
  virtual const char* backend_name() const = 0;

  // The clock, in milliseconds; monotonic.
  virtual uint64_t now_ms() const = 0;
  // True while tests drive the clock by hand: time then moves only when
  // they advance it, and waiting on a timer needs no timeout.
  virtual bool manual_clock() const = 0;

  virtual Size screen_size() const = 0;
  virtual PointerState pointer() const = 0;

  // Monitors and full-screen windows: the layer's own ports, with no PM
  // counterpart (win.h's os2_query_monitors and os2_query_fullscreen_area
  // hand them to programs). The defaults suit a backend that knows neither.
  //
  // The monitors' areas in desktop coordinates, in the window system's
  // order, kept current as monitors come, go or move. A backend that knows
  // no monitors gives the whole screen as one.
  virtual std::vector<Rect> monitors() const {
    Size s = screen_size();
    return {Rect{0, 0, s.cx, s.cy}};
  }
  // Where the active window shows full screen: its frame, or the area of
  // the monitor it fills where the backend knows only that. Nothing when
  // the active window is not full screen, or no window is active.
  virtual std::optional<Rect> active_fullscreen_area() const { return std::nullopt; }

  // Other programs' top-level windows, in the order they were listed.
  virtual std::vector<ForeignProgram> foreign_programs() const = 0;
  virtual std::optional<ForeignProgram> foreign_program(WindowId id) const = 0;
  virtual bool is_foreign(WindowId id) const = 0;
  // The topmost foreign window whose frame holds the desktop point, 0 for
  // none. Backends answer from what they keep, without listing programs.
  virtual WindowId foreign_window_at(int32_t x, int32_t y) const = 0;

  // Every top-level window, ours and foreign, bottom to top.
  virtual std::vector<WindowId> stacking() const = 0;
  virtual WindowId active_window() const = 0;
  // Raise and activate; a minimized foreign window is restored.
  virtual bool activate(WindowId id) = 0;
  // Tells the desktop one of ours lost activation to nothing.
  virtual void deactivate(WindowId id) = 0;
  virtual bool restack(WindowId id, StackPlace place, WindowId sibling) = 0;
  virtual bool move_foreign(WindowId id, const Rect& frame) = 0;
  virtual bool set_foreign_visible(WindowId id, bool visible) = 0;
  virtual bool set_foreign_state(WindowId id, WindowState state) = 0;

  // Our top-level windows. A new surface goes to the top of the stack.
  virtual WindowId create_surface(const SurfaceInfo& info) = 0;
  virtual void destroy_surface(WindowId id) = 0;
  virtual void update_surface(WindowId id, const SurfaceInfo& info) = 0;
  // A rectangle of the surface (surface coordinates) was painted.
  virtual void surface_painted(WindowId id, const Rect& area) = 0;
  // The pixels our windows paint a surface with, the size of its frame;
  // null when the backend keeps none. A new buffer replaces the old one
  // when the frame's size changed, so a canvas still drawing into the old
  // one never writes outside it.
  virtual std::shared_ptr<gpi::PixelBuffer> surface_pixels(WindowId) { return nullptr; }
  // The picture the desktop shows for a surface in its task bar and
  // switcher (a frame's icon); an invalid image takes it away.
  virtual void set_surface_icon(WindowId id, const gpi::ArgbImage& icon) = 0;

  // Button 1 went down on the title bar the layer draws for a surface:
  // the desktop moves the window with the pointer while the button is
  // held (the frame then follows through SurfaceMoved). False when it
  // cannot, as the memory desktop, which has no one to move it.
  virtual bool begin_move(WindowId) { return false; }

  // Opens a host file with the desktop's default application, without
  // waiting for it. Gives the id of the process started for it, whose
  // windows (or its children's) carry that process id; nothing when the
  // start failed.
  virtual std::optional<uint32_t> launch(const std::string& path) = 0;

  // The layer's answer to a DragOver: kNone refuses the drop there. An
  // answer to an older position than the drag's latest is passed over.
  virtual void answer_drag(uint64_t drag, uint64_t sequence, DropAction action) = 0;
  // The end of a DragDropped: whether the drop was taken.
  virtual void finish_drag(uint64_t drag, bool accepted) = 0;
  // The layer drags `content` with the pointer button that is held now:
  // over other programs' windows and our own surfaces until the button
  // goes up, then DragFinished. Our surfaces hear of it as of any other
  // program's drag. Gives the drag's number, 0 when no drag could start
  // (no button held, the pointer taken by another program).
  virtual uint64_t begin_drag(const DragContent& content) = 0;

  // Something in the process (an input hook) watches the pointer over the
  // whole screen, or no longer does. A backend may stop hearing of the
  // pointer while nothing watches it and the process has no surface.
  virtual void watch_pointer(bool) {}

  // Events since the last call, oldest first.
  virtual std::vector<Event> take_events() = 0;
  // Called (from any thread) whenever events arrive or the clock moves, so
  // waiting message queues look again.
  virtual void set_wake_handler(std::function<void()> handler) = 0;
  // The calling thread's message loop found nothing to do and is about to
  // wait: a backend that gathers work for the screen (paints) sends it
  // now, together, rather than once per painted window.
  virtual void layer_idle() {}
};

// The process's desktop, created on first use.
Desktop& desktop();

}  // namespace os2::desktop
