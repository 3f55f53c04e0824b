// See message_log.h.
#include "message_log.h"

#include <gtest/gtest.h>

#include <sstream>

namespace pmtest {

namespace {
// A count and not a flag, because the default procedure can send messages whose handlers call it
// again; the inner return must not end the outer call's mark. It is kept per thread so that one
// thread's depth does not mark another's messages.
thread_local int t_defproc_depth = 0;

// Logs each sent message while recording is on, marked as coming from the default procedure if
// this thread is inside default_proc.
void send_hook(HAB, PSMHSTRUCT smh, BOOL) {
  auto& log = MessageLog::instance();
  if (!log.recording()) return;
  log.add({smh->hwnd, smh->msg, kSent | (t_defproc_depth ? kDefProc : 0u), smh->mp1, smh->mp2});
}

PFN hook_pfn() { return reinterpret_cast<PFN>(reinterpret_cast<void (*)()>(&send_hook)); }

std::string describe(const Logged& e, const MessageLog& log) {
  std::ostringstream out;
  out << message_name(e.msg) << (e.flags & kSent ? " sent" : "") << (e.flags & kPosted ? " posted" : "")
      << (e.flags & kDefProc ? " defproc" : "") << " to " << log.role_of(e.hwnd) << " mp1=0x" << std::hex
      << reinterpret_cast<uintptr_t>(e.mp1) << " mp2=0x" << reinterpret_cast<uintptr_t>(e.mp2);
  return out.str();
}

// Parameters are printed only if their flags are set, so the report shows just what was compared.
std::string describe(const Expected& e) {
  std::ostringstream out;
  out << message_name(e.msg) << (e.flags & kSent ? " sent" : "") << (e.flags & kPosted ? " posted" : "")
      << (e.flags & kDefProc ? " defproc" : "") << (e.flags & kOptional ? " optional" : "") << " to "
      << (e.window ? e.window : "any") << std::hex;
  if (e.flags & kMp1) out << " mp1=0x" << e.mp1;
  if (e.flags & kMp2) out << " mp2=0x" << e.mp2;
  return out.str();
}

// A null window matches any window. Sent, posted and defproc must agree exactly, so an entry
// expecting only kSent does not match a message sent from the default procedure; kOptional takes
// no part here.
bool matches(const Expected& e, const Logged& l, const MessageLog& log) {
  if (e.msg != l.msg) return false;
  if (e.window && log.role_of(l.hwnd) != e.window) return false;
  unsigned how = kSent | kPosted | kDefProc;
  if ((e.flags & how) != (l.flags & how)) return false;
  if ((e.flags & kMp1) && e.mp1 != reinterpret_cast<uintptr_t>(l.mp1)) return false;
  if ((e.flags & kMp2) && e.mp2 != reinterpret_cast<uintptr_t>(l.mp2)) return false;
  return true;
}
}  // namespace

MessageLog& MessageLog::instance() {
  static MessageLog log;
  return log;
}

// The roles are cleared as well as the entries, so windows must be named after this call.
void MessageLog::start() {
  m_entries.clear();
  m_roles.clear();
  m_recording = true;
  WinSetHook(0, NULLHANDLE, HK_SENDMSG, hook_pfn(), 0);
}

void MessageLog::stop() {
  m_recording = false;
  WinReleaseHook(0, NULLHANDLE, HK_SENDMSG, hook_pfn(), 0);
}

// The filter runs when the log is read, not when it is written, so a window named late still
// brings in the messages logged for it earlier.
std::vector<Logged> MessageLog::named_entries() const {
  std::vector<Logged> out;
  for (const Logged& e : m_entries)
    if (m_roles.count(e.hwnd)) out.push_back(e);
  return out;
}

// A window without a name is shown by its handle in hex: 255 gives "hwnd 0xff".
std::string MessageLog::role_of(HWND hwnd) const {
  auto it = m_roles.find(hwnd);
  if (it != m_roles.end()) return it->second;
  std::ostringstream out;
  out << "hwnd 0x" << std::hex << hwnd;
  return out.str();
}

// Raises the depth around WinDefWindowProc, which is how send_hook tells its messages from those
// the test sent. A window procedure that calls WinDefWindowProc directly loses that mark.
MRESULT default_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  ++t_defproc_depth;
  MRESULT r = WinDefWindowProc(hwnd, msg, mp1, mp2);
  --t_defproc_depth;
  return r;
}

// Records nothing itself: sent messages are logged by the hook and posted ones by pump, so logging
// here would count them twice.
MRESULT EXPENTRY recorder_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return default_proc(hwnd, msg, mp1, mp2);
}

bool pump(HAB hab) {
  QMSG q;
  auto& log = MessageLog::instance();
  while (WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE)) {
    // Logged before the dispatch, so a posted message stands ahead of the messages that handling
    // it causes.
    if (log.recording()) log.add({q.hwnd, q.msg, kPosted, q.mp1, q.mp2});
    // Whatever is still queued behind WM_QUIT stays there for a later pump.
    if (q.msg == WM_QUIT) return false;
    WinDispatchMsg(hab, &q);
  }
  return true;
}

void check_sequence(const Expected* expected, const char* name, const char* file, int line) {
  auto& log = MessageLog::instance();
  std::vector<Logged> actual = log.named_entries();
  std::ostringstream report;
  bool failed = false;
  size_t a = 0;
  // The list ends at the first entry whose message and flags are both zero, so each list needs a
  // closing {0}.
  for (size_t i = 0; expected[i].msg || expected[i].flags; ++i) {
    const Expected& e = expected[i];
    if (a < actual.size() && matches(e, actual[a], log)) {
      ++a;
      continue;
    }
    // An optional entry that does not match is passed over without using up a logged message. For
    // A, optional B, C against the log A, C, the C is tried on B, kept, and then matches C.
    if (e.flags & kOptional) continue;
    failed = true;
    report << "  [" << i << "] expected " << describe(e) << "\n         got      "
           << (a < actual.size() ? describe(actual[a], log) : std::string("nothing")) << "\n";
    // Stepping past the wrong message keeps one replaced message to one report. A missing one
    // shifts the rest: A, B, C against A, C reports B against C and then C against nothing.
    if (a < actual.size()) ++a;
  }
  for (; a < actual.size(); ++a) {
    failed = true;
    report << "  extra: " << describe(actual[a], log) << "\n";
  }
  if (failed) {
    std::ostringstream all;
    for (const Logged& l : actual) all << "    " << describe(l, log) << "\n";
    // The failure is put at the caller's file and line and does not end the test.
    ADD_FAILURE_AT(file, line) << "sequence " << name << " differs:\n" << report.str() << "  whole log:\n" << all.str();
  }
  // Cleared whether or not the check passed, so the next check covers only what comes after this
  // one.
  log.clear();
}

// Serves the reports only; matching goes by number. A message outside the table is shown in hex,
// so 255 gives "msg 0xff".
std::string message_name(ULONG msg) {
  static const std::map<ULONG, const char*> names = {
      {WM_CREATE, "WM_CREATE"},         {WM_DESTROY, "WM_DESTROY"},
      {WM_ENABLE, "WM_ENABLE"},         {WM_SHOW, "WM_SHOW"},
      {WM_MOVE, "WM_MOVE"},             {WM_SIZE, "WM_SIZE"},
      {WM_ACTIVATE, "WM_ACTIVATE"},     {WM_SETFOCUS, "WM_SETFOCUS"},
      {WM_COMMAND, "WM_COMMAND"},       {WM_SYSCOMMAND, "WM_SYSCOMMAND"},
      {WM_PAINT, "WM_PAINT"},           {WM_TIMER, "WM_TIMER"},
      {WM_CLOSE, "WM_CLOSE"},           {WM_QUIT, "WM_QUIT"},
      {WM_MINMAXFRAME, "WM_MINMAXFRAME"}, {WM_ERASEBACKGROUND, "WM_ERASEBACKGROUND"},
      {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"}, {WM_PRESPARAMCHANGED, "WM_PRESPARAMCHANGED"},
      {WM_CHAR, "WM_CHAR"},             {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
      {WM_BUTTON1DOWN, "WM_BUTTON1DOWN"}, {WM_BUTTON1UP, "WM_BUTTON1UP"},
      {WM_BUTTON1CLICK, "WM_BUTTON1CLICK"}, {WM_USER, "WM_USER"},
  };
  auto it = names.find(msg);
  if (it != names.end()) return it->second;
  std::ostringstream out;
  out << "msg 0x" << std::hex << msg;
  return out.str();
}

}  // namespace pmtest
