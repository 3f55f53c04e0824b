// A small XDND (version 5) drag source for tests, so drops reach our
// windows without a file manager. It drags the given URIs onto the drop
// target at a root point, drops them and waits for the answer:
//
//   xdnd_source [--incr] [--vanish] [--type TYPE] X Y URI...
//
// --incr sends the list in small INCR pieces; --vanish ends the program
// right after the first position, without a leave or a drop (a source that
// dies mid-drag); --type offers another type instead of text/uri-list.
// Exit status: 0 dropped and accepted, 1 refused, 2 no drop target at the
// point, 3 no answer in time, 4 wrong arguments.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

struct Source {
  Display* d = nullptr;
  Window root = None, self = None, target = None;
  Atom aware, enter, position, status, leave, drop, finished, selection, action_copy, offered, incr;
  std::string data;
  bool incremental = false;
};

Atom atom(Display* d, const char* name) { return XInternAtom(d, name, False); }

bool aware(Source& s, Window w) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool found = XGetWindowProperty(s.d, w, s.aware, 0, 1, False, XA_ATOM, &type, &format, &count, &after, &data) ==
                   Success && type == XA_ATOM && count == 1;
  if (data) XFree(data);
  return found;
}

// The XdndAware window at a root point: the top-level under it or, below
// a window manager's frame, the client inside.
Window find_target(Source& s, int x, int y) {
  Window from = s.root, child = None;
  int cx = 0, cy = 0;
  while (XTranslateCoordinates(s.d, s.root, from, x, y, &cx, &cy, &child) && child != None) {
    if (aware(s, child)) return child;
    from = child;
  }
  return None;
}

void send(Source& s, Atom type, long l1, long l2, long l3, long l4) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = s.target;
  e.xclient.message_type = type;
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(s.self);
  e.xclient.data.l[1] = l1;
  e.xclient.data.l[2] = l2;
  e.xclient.data.l[3] = l3;
  e.xclient.data.l[4] = l4;
  XSendEvent(s.d, s.target, False, NoEventMask, &e);
  XFlush(s.d);
}

// Answers the target's request for the list: whole, or in INCR pieces.
struct Transfer {
  Window requestor = None;
  Atom property = None;
  size_t sent = 0;
  bool active = false;
};

void answer_request(Source& s, const XSelectionRequestEvent& r, Transfer& t) {
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.requestor = r.requestor;
  reply.xselection.selection = r.selection;
  reply.xselection.target = r.target;
  reply.xselection.time = r.time;
  reply.xselection.property = None;
  if (r.target == s.offered && r.property != None) {
    if (s.incremental) {
      long size = static_cast<long>(s.data.size());
      XSelectInput(s.d, r.requestor, PropertyChangeMask);
      XChangeProperty(s.d, r.requestor, r.property, s.incr, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(&size), 1);
      t = Transfer{r.requestor, r.property, 0, true};
    } else {
      XChangeProperty(s.d, r.requestor, r.property, r.target, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(s.data.data()), static_cast<int>(s.data.size()));
    }
    reply.xselection.property = r.property;
  }
  XSendEvent(s.d, r.requestor, False, NoEventMask, &reply);
  XFlush(s.d);
}

// Each deletion of the property asks for the next piece; an empty piece ends.
void next_piece(Source& s, Transfer& t) {
  constexpr size_t kPiece = 64;
  size_t n = std::min(kPiece, s.data.size() - t.sent);
  XChangeProperty(s.d, t.requestor, t.property, s.offered, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(s.data.data() + t.sent), static_cast<int>(n));
  XFlush(s.d);
  t.sent += n;
  if (n == 0) t.active = false;
}

// Handles events until done() says so or ten seconds pass.
bool run_until(Source& s, Transfer& t, const std::function<bool(const XEvent&)>& done) {
  auto deadline = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < deadline) {
    while (XPending(s.d)) {
      XEvent e;
      XNextEvent(s.d, &e);
      if (e.type == SelectionRequest) answer_request(s, e.xselectionrequest, t);
      if (e.type == PropertyNotify && t.active && e.xproperty.window == t.requestor &&
          e.xproperty.atom == t.property && e.xproperty.state == PropertyDelete)
        next_piece(s, t);
      if (done(e)) return true;
    }
    pollfd p{ConnectionNumber(s.d), POLLIN, 0};
    poll(&p, 1, 50);
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  Source s;
  bool vanish = false;
  const char* type = "text/uri-list";
  int i = 1;
  for (; i < argc && argv[i][0] == '-' && argv[i][1] == '-'; ++i) {
    if (!std::strcmp(argv[i], "--incr")) s.incremental = true;
    else if (!std::strcmp(argv[i], "--vanish")) vanish = true;
    else if (!std::strcmp(argv[i], "--type") && i + 1 < argc) type = argv[++i];
    else return 4;
  }
  if (argc - i < 3) {
    std::fprintf(stderr, "usage: xdnd_source [--incr] [--vanish] [--type TYPE] X Y URI...\n");
    return 4;
  }
  int x = std::atoi(argv[i]), y = std::atoi(argv[i + 1]);
  for (int k = i + 2; k < argc; ++k) s.data += std::string(argv[k]) + "\r\n";

  s.d = XOpenDisplay(nullptr);
  if (!s.d) return 3;
  s.root = DefaultRootWindow(s.d);
  s.self = XCreateSimpleWindow(s.d, s.root, -10, -10, 1, 1, 0, 0, 0);
  s.aware = atom(s.d, "XdndAware");
  s.enter = atom(s.d, "XdndEnter");
  s.position = atom(s.d, "XdndPosition");
  s.status = atom(s.d, "XdndStatus");
  s.leave = atom(s.d, "XdndLeave");
  s.drop = atom(s.d, "XdndDrop");
  s.finished = atom(s.d, "XdndFinished");
  s.selection = atom(s.d, "XdndSelection");
  s.action_copy = atom(s.d, "XdndActionCopy");
  s.offered = atom(s.d, type);
  s.incr = atom(s.d, "INCR");
  XSetSelectionOwner(s.d, s.selection, s.self, CurrentTime);

  // Every way out closes the connection, which also destroys our window:
  // to a target in the middle of a drag, the source has vanished.
  auto end = [&](int status, const char* what) {
    std::puts(what);
    XCloseDisplay(s.d);
    return status;
  };
  s.target = find_target(s, x, y);
  if (!s.target) return end(2, "no target");
  Transfer t;
  send(s, s.enter, 5L << 24, static_cast<long>(s.offered), 0, 0);
  send(s, s.position, 0, (static_cast<long>(x) << 16) | (y & 0xffff), CurrentTime, static_cast<long>(s.action_copy));
  bool accepted = false;
  if (!run_until(s, t, [&](const XEvent& e) {
        if (e.type != ClientMessage || e.xclient.message_type != s.status) return false;
        accepted = e.xclient.data.l[1] & 1;
        return true;
      }))
    return end(3, "no status");
  if (vanish) return end(0, "vanished");
  if (!accepted) {
    send(s, s.leave, 0, 0, 0, 0);
    return end(1, "refused while dragging");
  }
  send(s, s.drop, 0, CurrentTime, 0, 0);
  bool dropped = false;
  if (!run_until(s, t, [&](const XEvent& e) {
        if (e.type != ClientMessage || e.xclient.message_type != s.finished) return false;
        dropped = e.xclient.data.l[1] & 1;
        return true;
      }))
    return end(3, "no finish");
  return dropped ? end(0, "dropped") : end(1, "refused");
}
