// Our top-level windows on the X server: creating them with what the
// window manager needs to know (titles, class, process, protocols, no
// decorations of its own, size hints), following the layer's moves, shows,
// minimizing and stacking the EWMH way, and presenting their pixels.
#include <X11/Xatom.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "desktop/x11/x11_desktop.h"
#include "gpi/argb_image.h"

namespace os2::desktop::x11 {

namespace {

constexpr long kSurfaceEvents = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                                KeyPressMask | KeyReleaseMask | StructureNotifyMask | FocusChangeMask |
                                PropertyChangeMask;

// _MOTIF_WM_HINTS: flags (decorations field valid), functions,
// decorations (none), input mode, status.
constexpr long kNoDecorations[5] = {2, 0, 0, 0, 0};

std::string program_name() {
  std::string name = program_invocation_short_name ? program_invocation_short_name : "os2";
  return name.empty() ? "os2" : name;
}

// Set once the thread's message loop has gone idle here: its paints then
// wait for that loop rather than waking the event thread.
thread_local bool t_sends_own_paints = false;

}  // namespace

// ---- Coordinates ------------------------------------------------------------------

Rect X11Desktop::to_x(const Rect& pm) const { return {pm.x, m_screen.cy - pm.y - pm.cy, pm.cx, pm.cy}; }

Rect X11Desktop::from_x(int x, int y, int cx, int cy) const { return {x, m_screen.cy - y - cy, cx, cy}; }

X11Desktop::Surface* X11Desktop::find(WindowId id) {
  auto it = m_surfaces.find(id);
  return it == m_surfaces.end() ? nullptr : &it->second;
}

const X11Desktop::Surface* X11Desktop::find(WindowId id) const {
  auto it = m_surfaces.find(id);
  return it == m_surfaces.end() ? nullptr : &it->second;
}

// ---- Creating and destroying --------------------------------------------------------

::Window X11Desktop::create_window(const SurfaceInfo& info) {
  Display* d = m_x->display();
  Rect at = to_x(info.frame);
  XSetWindowAttributes attrs{};
  attrs.override_redirect = info.popup ? True : False;
  attrs.event_mask = kSurfaceEvents;
  attrs.background_pixmap = None;  // Expose is answered from our pixels
  attrs.bit_gravity = NorthWestGravity;
  ::Window w = XCreateWindow(d, m_x->root(), at.x, at.y, std::max(1, at.cx), std::max(1, at.cy), 0,
                             CopyFromParent, InputOutput, CopyFromParent,
                             CWOverrideRedirect | CWEventMask | CWBackPixmap | CWBitGravity, &attrs);
  set_title(w, info.title);

  std::string instance = program_name();
  std::string cls = instance;
  cls[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(cls[0])));
  XClassHint class_hint{instance.data(), cls.data()};
  XSetClassHint(d, w, &class_hint);

  long pid = getpid();
  XChangeProperty(d, w, m_x->atom("_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&pid), 1);
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  XChangeProperty(d, w, XA_WM_CLIENT_MACHINE, XA_STRING, 8, PropModeReplace, reinterpret_cast<unsigned char*>(host),
                  static_cast<int>(std::strlen(host)));

  Atom protocols[] = {m_wm_delete};
  XSetWMProtocols(d, w, protocols, 1);
  Atom motif = m_x->atom("_MOTIF_WM_HINTS");
  XChangeProperty(d, w, motif, motif, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(kNoDecorations), 5);
  Atom type = m_x->atom(info.popup ? "_NET_WM_WINDOW_TYPE_POPUP_MENU" : "_NET_WM_WINDOW_TYPE_NORMAL");
  XChangeProperty(d, w, m_x->atom("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&type), 1);

  XWMHints hints{};
  hints.flags = InputHint | StateHint;
  hints.input = True;
  hints.initial_state = info.state == WindowState::kMinimized ? IconicState : NormalState;
  XSetWMHints(d, w, &hints);
  set_size_hints(w, info);
  return w;
}

void X11Desktop::set_title(::Window window, const std::string& title) {
  Display* d = m_x->display();
  XChangeProperty(d, window, m_x->atom("_NET_WM_NAME"), m_x->atom("UTF8_STRING"), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
  // WM_NAME for older window managers, in whatever encoding the locale
  // converts UTF-8 to (COMPOUND_TEXT when it cannot be Latin-1).
  XTextProperty text{};
  char* list[] = {const_cast<char*>(title.c_str())};
  if (Xutf8TextListToTextProperty(d, list, 1, XStdICCTextStyle, &text) >= Success) {
    XSetWMName(d, window, &text);
    XFree(text.value);
  }
}

// The window manager places it where the layer says; a frame that may not
// be sized has equal minimum and maximum sizes.
void X11Desktop::set_size_hints(::Window window, const SurfaceInfo& info) {
  XSizeHints size{};
  Rect at = to_x(info.frame);
  size.flags = USPosition | USSize | PPosition | PSize;
  size.x = at.x, size.y = at.y, size.width = at.cx, size.height = at.cy;
  if (!info.sizeable) {
    size.flags |= PMinSize | PMaxSize;
    size.min_width = size.max_width = std::max(1, at.cx);
    size.min_height = size.max_height = std::max(1, at.cy);
  }
  XSetWMNormalHints(m_x->display(), window, &size);
}

WindowId X11Desktop::create_surface(const SurfaceInfo& info) {
  auto lock = m_x->lock();
  if (m_x->lost()) return 0;
  ::Window w = create_window(info);
  Surface& s = m_surfaces[w];
  s.window = w;
  s.info = info;
  if (m_input_method && !info.popup)
    s.input_context = XCreateIC(m_input_method, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow,
                                w, XNFocusWindow, w, nullptr);
  m_stack.push_back(w);
  if (!info.popup) m_xdnd->make_aware(w);  // files may be dropped on it
  apply_visibility(s, info);
  update_pointer_watch();
  return w;
}

void X11Desktop::destroy_surface(WindowId id) {
  auto lock = m_x->lock();
  Surface* s = find(id);
  if (!s) return;
  if (m_move.window == s->window) end_own_move(CurrentTime);
  if (!m_x->lost()) {
    s->image.reset();
    if (s->input_context) XDestroyIC(s->input_context);
    XDestroyWindow(m_x->display(), s->window);
  }
  m_surfaces.erase(id);
  std::erase(m_stack, id);
  if (m_active == id) m_active = 0;
  grab_for_popups();
  update_pointer_watch();
}

// ---- What the layer changes ------------------------------------------------------

void X11Desktop::update_surface(WindowId id, const SurfaceInfo& info) {
  auto lock = m_x->lock();
  Surface* s = find(id);
  if (!s || m_x->lost()) return;
  if (info.title != s->info.title) set_title(s->window, info.title);
  if (info.sizeable != s->info.sizeable) set_size_hints(s->window, info);
  // A minimized frame keeps its window's size; PM's icon place is its own.
  // While the pointer moves the window, the layer's frame trails behind it.
  if (info.state != WindowState::kMinimized && info.frame != s->info.frame && m_move.window != s->window)
    apply_frame(*s, info.frame);
  apply_visibility(*s, info);
  s->info = info;
}

void X11Desktop::apply_frame(Surface& s, const Rect& frame) {
  Rect at = to_x(frame);
  if (at.cx <= 0 || at.cy <= 0) return;
  s.moves_asked.push_back(frame);
  if (s.moves_asked.size() > 16) s.moves_asked.erase(s.moves_asked.begin());
  // The hints first: a window manager that is still taking the window on
  // places it where they say.
  SurfaceInfo hinted = s.info;
  hinted.frame = frame;
  set_size_hints(s.window, hinted);
  XMoveResizeWindow(m_x->display(), s.window, at.x, at.y, at.cx, at.cy);
}

// Shows, hides, minimizes or restores the window as the layer's state
// says; nothing is asked again when the window is already so.
void X11Desktop::apply_visibility(Surface& s, const SurfaceInfo& info) {
  Display* d = m_x->display();
  bool minimized = info.state == WindowState::kMinimized;
  if (!info.visible) {
    if (s.mapped) XWithdrawWindow(d, s.window, m_x->screen());
    s.mapped = false;
  } else if (!s.mapped) {
    XWMHints hints{};
    hints.flags = InputHint | StateHint;
    hints.input = True;
    hints.initial_state = minimized ? IconicState : NormalState;
    XSetWMHints(d, s.window, &hints);
    XMapRaised(d, s.window);
    s.mapped = true;
    s.iconic = minimized;
  } else if (minimized && !s.iconic) {
    XIconifyWindow(d, s.window, m_x->screen());
    s.iconic = true;
  } else if (!minimized && s.iconic) {
    XMapRaised(d, s.window);
    s.iconic = false;
  }
  if (info.popup) grab_for_popups();
}

// While a pop-up of ours shows, it holds the pointer, so a click outside
// our windows still reaches the layer (and closes the menu there).
void X11Desktop::grab_for_popups() {
  if (m_x->lost()) return;
  ::Window want = 0;
  for (WindowId id : m_stack) {
    const Surface& s = m_surfaces.at(id);
    if (s.info.popup && s.mapped) want = s.window;
  }
  if (want == m_grab) return;
  Display* d = m_x->display();
  if (m_grab) XUngrabPointer(d, CurrentTime);
  m_grab = 0;
  if (want &&
      XGrabPointer(d, want, True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                   GrabModeAsync, None, None, CurrentTime) == GrabSuccess)
    m_grab = want;
}

void X11Desktop::send_wm_message(::Window window, const char* type, long l0, long l1, long l2, long l3, long l4) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = m_x->atom(type);
  e.xclient.format = 32;
  long* l = e.xclient.data.l;
  l[0] = l0, l[1] = l1, l[2] = l2, l[3] = l3, l[4] = l4;
  XSendEvent(m_x->display(), m_x->root(), False, SubstructureNotifyMask | SubstructureRedirectMask, &e);
}

bool X11Desktop::activate(WindowId id) {
  auto lock = m_x->lock();
  Surface* s = find(id);
  if (!s) return activate_foreign(id);
  if (s->info.popup || m_active == id) return true;
  m_active = id;
  std::erase(m_stack, id);
  m_stack.push_back(id);
  if (m_x->lost()) return true;
  XRaiseWindow(m_x->display(), s->window);
  // Source 2: on behalf of the user, whose input (at m_input_time) made
  // the layer activate the window.
  send_wm_message(s->window, "_NET_ACTIVE_WINDOW", 2, static_cast<long>(m_input_time), 0, 0, 0);
  return true;
}

void X11Desktop::deactivate(WindowId id) {
  auto lock = m_x->lock();
  if (m_active == id) m_active = 0;
}

bool X11Desktop::restack(WindowId id, StackPlace place, WindowId sibling) {
  auto lock = m_x->lock();
  if (m_foreign->contains(id) || (place == StackPlace::kBehind && m_foreign->contains(sibling)))
    return restack_foreign(id, place, sibling);
  Surface* s = find(id);
  if (!s) return false;
  Surface* other = place == StackPlace::kBehind ? find(sibling) : nullptr;
  if (place == StackPlace::kBehind && (!other || sibling == id)) return false;
  std::erase(m_stack, id);
  XWindowChanges changes{};
  unsigned int mask = CWStackMode;
  switch (place) {
    case StackPlace::kTop:
      m_stack.push_back(id);
      changes.stack_mode = Above;
      break;
    case StackPlace::kBottom:
      m_stack.insert(m_stack.begin(), id);
      changes.stack_mode = Below;
      break;
    case StackPlace::kBehind:
      m_stack.insert(std::find(m_stack.begin(), m_stack.end(), sibling), id);
      changes.stack_mode = Below;
      changes.sibling = other->window;
      mask |= CWSibling;
      break;
  }
  // Through the window manager when it has framed the window.
  if (!m_x->lost()) XReconfigureWMWindow(m_x->display(), s->window, m_x->screen(), mask, &changes);
  return true;
}

// _NET_WM_ICON: width, height, then the ARGB pixels row by row from the
// top, each value a long as Xlib wants format-32 data.
void X11Desktop::set_surface_icon(WindowId id, const gpi::ArgbImage& icon) {
  auto lock = m_x->lock();
  Surface* s = find(id);
  if (!s || m_x->lost()) return;
  Atom property = m_x->atom("_NET_WM_ICON");
  if (!icon.valid()) {
    XDeleteProperty(m_x->display(), s->window, property);
    return;
  }
  std::vector<long> data;
  data.reserve(2 + icon.pixels.size());
  data.push_back(icon.width);
  data.push_back(icon.height);
  data.insert(data.end(), icon.pixels.begin(), icon.pixels.end());
  XChangeProperty(m_x->display(), s->window, property, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
}

// ---- Pixels ---------------------------------------------------------------------

std::shared_ptr<gpi::PixelBuffer> X11Desktop::surface_pixels(WindowId id) {
  auto lock = m_x->lock();
  Surface* s = find(id);
  if (!s) return nullptr;
  const Rect& f = s->info.frame;
  if (f.cx <= 0 || f.cy <= 0 || s->info.state == WindowState::kMinimized) return s->pixels;
  if (!s->pixels || s->pixels->width() != f.cx || s->pixels->height() != f.cy)
    s->pixels = std::make_shared<gpi::PixelBuffer>(f.cx, f.cy, gpi::rgb(0xcc, 0xcc, 0xcc));
  return s->pixels;
}

void X11Desktop::surface_painted(WindowId id, const Rect& area) {
  auto lock = m_x->lock();
  Surface* s = find(id);
  if (!s || !s->pixels || m_x->lost()) return;
  const gpi::PixelBuffer& pixels = *s->pixels;
  if (!s->image || s->image->width() != pixels.width() || s->image->height() != pixels.height())
    s->image = Image::create(*m_x, pixels.width(), pixels.height());
  if (!s->image) return;
  // PM's rectangle counts rows from the bottom, the image from the top.
  s->image->copy_painted(pixels, area.x, pixels.height() - area.y - area.cy, area.cx, area.cy);
  // A thread with a message loop paints a whole window's children one
  // after another: they go out together when its loop is idle. Any other
  // thread has the event thread send them, with whatever else was painted
  // by the time it runs (also what a loop thread, now busy, left due).
  m_paint_due = true;
  if (!t_sends_own_paints) m_x->wake_event_thread();
}

void X11Desktop::send_painted() {
  if (!m_paint_due) return;
  auto lock = m_x->lock();
  if (!m_paint_due.exchange(false) || m_x->lost()) return;
  for (auto& [id, s] : m_surfaces)
    if (s.image && s.image->has_painted()) s.image->send_painted(s.window);
}

void X11Desktop::layer_idle() {
  t_sends_own_paints = true;
  send_painted();
}

}  // namespace os2::desktop::x11
