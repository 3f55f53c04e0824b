// The process's exit list (DosExitList): routines that run once when the
// process ends, whether it returns from main, calls exit, or is ended by
// SIGTERM, SIGINT, SIGHUP or SIGQUIT.
//
// The first EXLST_ADD arms the list: an atexit routine for the normal end,
// and for the signals a handler that only writes the signal number into a
// pipe. A small thread waits on that pipe, runs the list and then ends the
// process with the signal's own status, so the parent still sees "killed
// by SIGTERM". A signal that was ignored when the list was armed stays
// ignored.
//
// Routines run in ascending order of the order code's second byte
// ((ordercode >> 8) & 0xff), those with the same order in the order they
// were added. Each runs once, on the thread that is ending the process.
// EXLST_EXIT from a routine says it is done (and returns to it, which then
// returns); outside the end of the process it fails.

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "os2/dos.h"

namespace os2 {

namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

struct Entry {
  PFNEXITLIST routine;
  uint32_t order;     // second byte of the order code
  uint64_t sequence;  // when it was added, for equal orders
};

class ExitList {
 public:
  static ExitList& instance() {
    static ExitList* list = new ExitList;  // never destroyed: atexit needs it last
    return *list;
  }

  APIRET add(PFNEXITLIST routine, uint32_t order);
  APIRET remove(PFNEXITLIST routine);
  APIRET routine_done();
  void run(uint32_t reason);

  // Around fork: the child starts with an empty, unarmed list (its parent's
  // routines are not its own), and the lock is never copied held.
  void before_fork() { m_mutex.lock(); }
  void after_fork_parent() { m_mutex.unlock(); }
  void after_fork_child();

 private:
  enum class State { idle, running, done };

  void arm_locked();
  static void on_signal(int signo);
  static void watch_signals(int read_fd);
  static void at_exit() { instance().run(TC_EXIT); }
  static void end_with_signal(int signo);

  std::mutex m_mutex;
  std::condition_variable m_finished;
  std::vector<Entry> m_entries;
  uint64_t m_next_sequence = 0;
  State m_state = State::idle;
  std::thread::id m_runner;  // the thread running the list
  bool m_armed = false;
  bool m_at_exit_registered = false;

  static std::atomic<int> s_signal_fd;      // write end of the signal pipe
  static std::atomic<pid_t> s_owner;        // the process that armed it
};

std::atomic<int> ExitList::s_signal_fd{-1};
std::atomic<pid_t> ExitList::s_owner{0};

APIRET ExitList::add(PFNEXITLIST routine, uint32_t order) {
  std::lock_guard lock(m_mutex);
  auto same = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.routine == routine; });
  if (same != m_entries.end()) {
    same->order = order;  // a routine is listed once, so it runs once
  } else {
    m_entries.push_back({routine, order, m_next_sequence++});
  }
  arm_locked();
  return NO_ERROR;
}

APIRET ExitList::remove(PFNEXITLIST routine) {
  std::lock_guard lock(m_mutex);
  auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.routine == routine; });
  if (it == m_entries.end()) return ERROR_INVALID_FUNCTION;
  m_entries.erase(it);
  return NO_ERROR;
}

APIRET ExitList::routine_done() {
  std::lock_guard lock(m_mutex);
  bool in_routine = m_state == State::running && m_runner == std::this_thread::get_id();
  return in_routine ? NO_ERROR : ERROR_INVALID_FUNCTION;
}

void ExitList::run(uint32_t reason) {
  {
    std::unique_lock lock(m_mutex);
    if (m_state == State::running && m_runner == std::this_thread::get_id()) return;  // exit() from a routine
    if (m_state != State::idle) {
      m_finished.wait(lock, [&] { return m_state == State::done; });
      return;
    }
    m_state = State::running;
    m_runner = std::this_thread::get_id();
  }
  for (;;) {
    PFNEXITLIST routine;
    {
      std::lock_guard lock(m_mutex);
      if (m_entries.empty()) break;
      auto next = std::min_element(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
      });
      routine = next->routine;
      m_entries.erase(next);
    }
    routine(reason);
  }
  std::lock_guard lock(m_mutex);
  m_state = State::done;
  m_finished.notify_all();
}

void ExitList::on_signal(int signo) {
  int saved = errno;
  int fd = s_signal_fd.load();
  unsigned char byte = static_cast<unsigned char>(signo);
  // In a child forked before it could rearm, the pipe is the parent's: end
  // the way the signal would have without us.
  if (fd < 0 || ::getpid() != s_owner.load() || ::write(fd, &byte, 1) != 1) end_with_signal(signo);
  errno = saved;
}

void ExitList::end_with_signal(int signo) {
  ::signal(signo, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signo);
  ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(signo);
  ::_exit(128 + signo);  // only if the signal did not end us
}

void ExitList::watch_signals(int read_fd) {
  unsigned char byte = 0;
  for (;;) {
    ssize_t got = ::read(read_fd, &byte, 1);
    if (got == 1) break;
    if (got < 0 && errno == EINTR) continue;
    return;  // the pipe is gone: nothing to watch
  }
  instance().run(TC_KILLPROCESS);
  end_with_signal(byte);
}

void ExitList::arm_locked() {
  if (m_armed) return;
  if (!m_at_exit_registered) {
    std::atexit(at_exit);
    m_at_exit_registered = true;
  }
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return;  // the normal end still runs the list
  s_owner = ::getpid();
  s_signal_fd = fds[1];
  std::thread(watch_signals, fds[0]).detach();
  for (int signo : kEndingSignals) {
    struct sigaction old{};
    ::sigaction(signo, nullptr, &old);
    if (old.sa_handler == SIG_IGN) continue;
    struct sigaction action{};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    ::sigaction(signo, &action, nullptr);
  }
  m_armed = true;
}

void ExitList::after_fork_child() {
  m_entries.clear();
  m_armed = false;
  m_state = State::idle;
  m_mutex.unlock();
}

[[maybe_unused]] const bool fork_handlers_installed = [] {
  ::pthread_atfork([] { ExitList::instance().before_fork(); }, [] { ExitList::instance().after_fork_parent(); },
                   [] { ExitList::instance().after_fork_child(); });
  return true;
}();

}  // namespace

}  // namespace os2

extern "C" APIRET APIENTRY DosExitList(ULONG ordercode, PFNEXITLIST pfn) {
  auto& list = os2::ExitList::instance();
  switch (ordercode & 0xff) {
    case EXLST_ADD: return pfn ? list.add(pfn, (ordercode >> 8) & 0xff) : ERROR_INVALID_PARAMETER;
    case EXLST_REMOVE: return pfn ? list.remove(pfn) : ERROR_INVALID_PARAMETER;
    case EXLST_EXIT: return list.routine_done();
    default: return ERROR_INVALID_PARAMETER;
  }
}
