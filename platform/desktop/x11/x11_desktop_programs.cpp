// The X11 Desktop's calls about the rest of the screen: other programs'
// windows (foreign_windows.h), the pointer over the whole screen
// (raw_pointer.h), drags from and to other programs (xdnd_target.h,
// xdnd_source.h) and the launcher (xdg_launcher.h). The parts are made
// when the backend starts and see every X event first
// (dispatch_to_programs, from dispatch()).
#include "desktop/x11/x11_desktop.h"

#include "desktop/xdg_launcher.h"

namespace os2::desktop::x11 {

// Called from start() with the connection held.
void X11Desktop::start_programs() {
  Display* d = m_x->display();
  auto push = [this](Event e) { post(std::move(e)); };
  auto height = [this] { return screen_height(); };
  auto surface = [this](::Window w) { return surface_of(w); };

  RawPointer::Host pointer_host{push, height, [this] { return now_ms(); }};
  m_raw = std::make_unique<RawPointer>(d, pointer_host);
  m_raw->start();  // selected only while wanted (update_pointer_watch)

  ForeignWindows::Host windows_host;
  windows_host.surface_of = surface;
  windows_host.window_of = [this](WindowId id) -> ::Window {
    auto lock = m_x->lock();
    return find(id) ? static_cast<::Window>(id) : None;
  };
  windows_host.push = push;
  windows_host.screen_height = height;
  windows_host.input_time = [this] { return input_time(); };
  m_foreign = std::make_unique<ForeignWindows>(d, windows_host);
  m_foreign->start();

  m_xdnd = std::make_unique<XdndTarget>(d, XdndTarget::Host{surface, push, height});
  m_xdnd_source = std::make_unique<XdndSource>(d, push);
}

bool X11Desktop::dispatch_to_programs(XEvent& event) {
  if (m_raw && m_raw->handle(event)) return true;
  if (m_xdnd_source && m_xdnd_source->handle(event)) return true;
  if (m_xdnd && m_xdnd->handle(event)) return true;
  // Our surfaces may need the same property and structure events.
  if (m_foreign) m_foreign->handle(event);
  return false;
}

bool X11Desktop::settle_programs() {
  bool asked = m_foreign && m_foreign->settle();
  if (m_raw && m_raw->flush_motion()) asked = true;
  update_pointer_watch();  // a drag of ours may have ended
  return asked;
}

// Called with the connection held.
void X11Desktop::update_pointer_watch() {
  if (m_raw && !m_x->lost())
    m_raw->watch(m_pointer_watched || !m_surfaces.empty() || (m_xdnd_source && m_xdnd_source->dragging()));
}

void X11Desktop::watch_pointer(bool on) {
  auto lock = m_x->lock();
  m_pointer_watched = on;
  update_pointer_watch();
}

bool X11Desktop::raw_pointer() const { return m_raw && m_raw->raw_events(); }

std::vector<ForeignProgram> X11Desktop::foreign_programs() const { return m_foreign->programs(); }

std::optional<ForeignProgram> X11Desktop::foreign_program(WindowId id) const { return m_foreign->program(id); }

bool X11Desktop::is_foreign(WindowId id) const { return m_foreign->contains(id); }

WindowId X11Desktop::foreign_window_at(int32_t x, int32_t y) const { return m_foreign->window_at(x, y); }

bool X11Desktop::move_foreign(WindowId id, const Rect& frame) {
  auto lock = m_x->lock();
  return !m_x->lost() && m_foreign->move(id, frame);
}

bool X11Desktop::set_foreign_visible(WindowId id, bool visible) {
  auto lock = m_x->lock();
  return !m_x->lost() && m_foreign->set_visible(id, visible);
}

bool X11Desktop::set_foreign_state(WindowId id, WindowState state) {
  auto lock = m_x->lock();
  return !m_x->lost() && m_foreign->set_state(id, state);
}

bool X11Desktop::activate_foreign(WindowId id) {
  auto lock = m_x->lock();
  return !m_x->lost() && m_foreign->activate(id);
}

bool X11Desktop::restack_foreign(WindowId id, StackPlace place, WindowId sibling) {
  auto lock = m_x->lock();
  return !m_x->lost() && m_foreign->restack(id, place, sibling);
}

void X11Desktop::answer_drag(uint64_t drag, uint64_t sequence, DropAction action) {
  auto lock = m_x->lock();
  if (!m_x->lost()) m_xdnd->answer(drag, sequence, action);
}

void X11Desktop::finish_drag(uint64_t drag, bool accepted) {
  auto lock = m_x->lock();
  if (!m_x->lost()) m_xdnd->finish(drag, accepted);
}

uint64_t X11Desktop::begin_drag(const DragContent& content) {
  auto lock = m_x->lock();
  if (m_x->lost()) return 0;
  uint64_t drag = m_xdnd_source->begin(content);
  update_pointer_watch();
  return drag;
}

std::optional<uint32_t> X11Desktop::launch(const std::string& path) { return launch_with_default_app(path); }

}  // namespace os2::desktop::x11
