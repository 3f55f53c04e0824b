// The switch request's attempts; see agent_switch.h.
#include "agent_switch.h"

#include "shell_calls.h"

namespace {

constexpr LONG kTriesPerSecond = 1000 / SWITCH_PAUSE_MS;

ULONG view_to_look_for(WPObject* object, ULONG view) {
  if (view == OPEN_DEFAULT) {
    view = AgentDefaultView(object);
    if (view == CLSDEFAULTVIEW) view = AgentClassDefaultView(object);
  }
  // Icon views are listed as tree views by the shell's view walk.
  return view == OPEN_ICON ? OPEN_TREE : view;
}

// The handle of the last open view of that number; 0 when none is open.
LHANDLE last_view_handle(WPObject* object, ULONG view) {
  VIEWITEM found = {};
  for (PVIEWITEM item = AgentNextView(object, NULL); item; item = AgentNextView(object, item))
    if (item->view == view) found = *item;
  return found.handle;
}

// A frame is activated directly; a running program (the handle is then its
// application handle) through its switch entry, and only while that entry
// is visible.
BOOL bring_to_front(WPObject* object, ULONG view) {
  LHANDLE h = last_view_handle(object, view);
  if (!h) return FALSE;
  if (WinSetActiveWindow(HWND_DESKTOP, h)) return TRUE;
  HSWITCH hswitch = WINHSWITCHFROMHAPP(h);
  SWCNTRL entry = {};
  if (!hswitch || WinQuerySwitchEntry(hswitch, &entry) != 0) return FALSE;
  return entry.uchVisibility == SWL_VISIBLE && WinSwitchToProgram(hswitch) == 0;
}

// How many attempts the request gets. A product that wraps past 2^31
// counts as no attempt at all, as the request's arithmetic always had it.
// Beyond that, one request never holds the agent longer than
// AGENT_SWITCH_SECONDS_MAX: the agent serves one request at a time, and
// every client behind it must be answered before it gives up.
LONG tries_for(ULONG seconds) {
  LONG tries = static_cast<LONG>(seconds * static_cast<ULONG>(kTriesPerSecond));
  if (tries <= 0) return 0;
  return tries < AGENT_SWITCH_SECONDS_MAX * kTriesPerSecond ? tries : AGENT_SWITCH_SECONDS_MAX * kTriesPerSecond;
}

}  // namespace

BOOL SwitchJobStart(const SWITCHTOBLOCK* block, SWITCHJOB* job) {
  *job = {};
  WPObject* object = AgentObjectFromHandle(block->hobject);
  if (!object) return FALSE;
  job->hobject = block->hobject;
  job->view = view_to_look_for(object, block->view);
  job->triesLeft = tries_for(block->seconds);
  return job->triesLeft > 0;
}

BOOL SwitchJobAttempt(SWITCHJOB* job) {
  if (job->triesLeft <= 0) return FALSE;
  --job->triesLeft;
  WPObject* object = AgentObjectFromHandle(job->hobject);
  if (!object) {
    job->triesLeft = 0;
    return FALSE;
  }
  return bring_to_front(object, job->view);
}

ULONG SwitchToView(const SWITCHTOBLOCK* block, PFNSWITCHPAUSE pfnPause) {
  SWITCHJOB job;
  if (!SwitchJobStart(block, &job)) return 0;
  while (job.triesLeft > 0) {
    if (SwitchJobAttempt(&job)) return 1;
    pfnPause(SWITCH_PAUSE_MS);
  }
  return 0;
}
