// The process's one connection to the X server. Every Xlib call, from any
// thread and any part of the X11 backend, is made while holding lock():
// releasing the outermost lock flushes the requests and, when Xlib has
// meanwhile read events into its queue (a reply wait reads whatever comes
// first), wakes the event thread, which would otherwise sleep on a socket
// that has nothing more to say.
//
// X errors never end the process: the error handler records them (a
// window of another program that vanished gives BadWindow, which is
// expected). A lost connection marks the connection lost instead of
// exiting; every later call is skipped and the event thread reports it.
#pragma once

#include <X11/Xlib.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace os2::desktop::x11 {

class Connection {
 public:
  // Opens the display (null: $DISPLAY); nothing, with *error set, when
  // the server is not reachable.
  static std::unique_ptr<Connection> open(const char* name, std::string* error);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  class Lock {
   public:
    explicit Lock(Connection& c);
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

   private:
    Connection& m_c;
  };
  // Holds the connection for a run of Xlib calls; may be taken again by
  // the same thread.
  [[nodiscard]] Lock lock() { return Lock(*this); }

  Display* display() const { return m_display; }
  ::Window root() const { return m_root; }
  int screen() const { return m_screen; }
  const std::string& name() const { return m_name; }
  // Interned on first use; call under lock().
  Atom atom(const char* name);

  bool lost() const { return m_lost.load(); }
  const std::string& lost_reason() const { return m_lost_reason; }

  struct Error {
    unsigned char code = 0;
    unsigned char request = 0;
    unsigned long resource = 0;
  };
  // Errors recorded since the last call (the latest ones, bounded).
  std::vector<Error> take_errors();
  // How many errors arrived since the connection opened.
  uint64_t error_count() const { return m_error_count.load(); }

  // The descriptor the event thread waits on besides the connection's:
  // readable after wake_event_thread().
  int wake_fd() const { return m_wake_fd; }
  void wake_event_thread();
  void drain_wake_fd();

 private:
  Connection(Display* d, std::string name);
  static int on_error(Display* d, XErrorEvent* e);
  static int on_io_error(Display* d);
  static void on_io_error_exit(Display* d, void*);

  Display* m_display = nullptr;
  ::Window m_root = 0;
  int m_screen = 0;
  std::string m_name;
  std::recursive_mutex m_mutex;
  int m_depth = 0;  // lock nesting of the holding thread
  std::map<std::string, Atom> m_atoms;
  std::mutex m_errors_mutex;
  std::vector<Error> m_errors;
  std::atomic<uint64_t> m_error_count{0};
  std::atomic<bool> m_lost{false};
  std::string m_lost_reason;
  int m_wake_fd = -1;
};

}  // namespace os2::desktop::x11
