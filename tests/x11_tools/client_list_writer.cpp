// Another X client writing the root's _NET_CLIENT_LIST, as a forging or
// broken program may, to measure what that costs the programs watching
// the list:
//
//   client_list_writer [--real] N
//
// writes N window ids: ids that name no window, or with --real N unmapped
// windows of its own, which live until its standard input closes. N = 0
// writes an empty list. Exit status: 0 written, 4 wrong arguments, 3 no
// display.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
  bool real = argc == 3 && !std::strcmp(argv[1], "--real");
  if (argc != 2 && !real) {
    std::fprintf(stderr, "usage: client_list_writer [--real] N\n");
    return 4;
  }
  long count = std::atol(argv[argc - 1]);
  Display* d = XOpenDisplay(nullptr);
  if (!d) return 3;
  Window root = DefaultRootWindow(d);
  std::vector<long> ids;
  for (long i = 0; i < count; ++i)
    ids.push_back(real ? static_cast<long>(XCreateSimpleWindow(d, root, 0, 0, 10, 10, 0, 0, 0)) : 0x7e000000 + i);
  XChangeProperty(d, root, XInternAtom(d, "_NET_CLIENT_LIST", False), XA_WINDOW, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(ids.data()), static_cast<int>(ids.size()));
  XSync(d, False);
  if (real) {
    char buffer[256];
    while (read(0, buffer, sizeof buffer) > 0) {
    }
  }
  XCloseDisplay(d);
  return 0;
}
