// A small XDND (version 5) drag source for tests, so drops reach our
// windows without a file manager. It drags the given URIs onto the drop
// target at a root point, drops them and waits for the answer:
//
//   xdnd_source [--incr] [--vanish] [--type TYPE] [--lines N] X Y URI...
//
// --incr sends the list in small INCR pieces; --vanish ends the program
// right after the first position, without a leave or a drop (a source that
// dies mid-drag); --type offers another type instead of text/uri-list;
// --lines repeats the URIs in turn until the list has N lines (more than
// a command line holds).
// Exit status: 0 dropped and accepted, 1 refused, 2 no drop target at the
// point, 3 no answer in time, 4 wrong arguments.
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include "desktop/x11/xdnd_protocol.h"

namespace {

using Clock = std::chrono::steady_clock;
using os2::desktop::x11::XdndAtoms;
using os2::desktop::x11::XdndDataServer;

// Handles events until done() says so or ten seconds pass; the data
// server answers the target's requests meanwhile.
bool run_until(Display* d, XdndDataServer& server, const std::function<bool(const XEvent&)>& done) {
  auto deadline = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < deadline) {
    while (XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
      server.handle(e);
      if (done(e)) return true;
    }
    pollfd p{ConnectionNumber(d), POLLIN, 0};
    poll(&p, 1, 50);
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  bool vanish = false, incremental = false;
  long lines = 0;
  const char* type = "text/uri-list";
  int i = 1;
  for (; i < argc && argv[i][0] == '-' && argv[i][1] == '-'; ++i) {
    if (!std::strcmp(argv[i], "--incr")) incremental = true;
    else if (!std::strcmp(argv[i], "--vanish")) vanish = true;
    else if (!std::strcmp(argv[i], "--type") && i + 1 < argc) type = argv[++i];
    else if (!std::strcmp(argv[i], "--lines") && i + 1 < argc) lines = std::atol(argv[++i]);
    else return 4;
  }
  if (argc - i < 3) {
    std::fprintf(stderr, "usage: xdnd_source [--incr] [--vanish] [--type TYPE] [--lines N] X Y URI...\n");
    return 4;
  }
  int x = std::atoi(argv[i]), y = std::atoi(argv[i + 1]);
  std::string data;
  int first = i + 2, count = argc - first;
  for (long line = 0; line < std::max<long>(lines, count); ++line) data += std::string(argv[first + line % count]) + "\r\n";

  Display* d = XOpenDisplay(nullptr);
  if (!d) return 3;
  Window self = XCreateSimpleWindow(d, DefaultRootWindow(d), -10, -10, 1, 1, 0, 0, 0);
  XdndAtoms atoms(d);
  Atom offered = XInternAtom(d, type, False);
  XdndDataServer server(d, atoms);
  server.offer(offered, data);
  // Small pieces show the joining; a long list goes in larger ones.
  server.set_piece_size(incremental ? (data.size() > 65536 ? 65536 : 64) : std::numeric_limits<size_t>::max());
  XSetSelectionOwner(d, atoms.selection, self, CurrentTime);

  // Every way out closes the connection, which also destroys our window:
  // to a target in the middle of a drag, the source has vanished.
  auto end = [&](int status, const char* what) {
    std::puts(what);
    XCloseDisplay(d);
    return status;
  };
  Window target = os2::desktop::x11::find_xdnd_target(d, atoms, x, y);
  if (!target) return end(2, "no target");
  auto send = [&](Atom message, long l1, long l2, long l3, long l4) {
    os2::desktop::x11::send_xdnd(d, target, message, self, l1, l2, l3, l4);
  };
  send(atoms.enter, 5L << 24, static_cast<long>(offered), 0, 0);
  send(atoms.position, 0, (static_cast<long>(x) << 16) | (y & 0xffff), CurrentTime,
       static_cast<long>(atoms.action_copy));
  bool accepted = false;
  if (!run_until(d, server, [&](const XEvent& e) {
        if (e.type != ClientMessage || e.xclient.message_type != atoms.status) return false;
        accepted = e.xclient.data.l[1] & 1;
        return true;
      }))
    return end(3, "no status");
  if (vanish) return end(0, "vanished");
  if (!accepted) {
    send(atoms.leave, 0, 0, 0, 0);
    return end(1, "refused while dragging");
  }
  send(atoms.drop, 0, CurrentTime, 0, 0);
  bool dropped = false;
  if (!run_until(d, server, [&](const XEvent& e) {
        if (e.type != ClientMessage || e.xclient.message_type != atoms.finished) return false;
        dropped = e.xclient.data.l[1] & 1;
        return true;
      }))
    return end(3, "no finish");
  return dropped ? end(0, "dropped") : end(1, "refused");
}
