// The agent's bridge to WinCancelShutdown and WINHSWITCHFROMHAPP; see
// pm_bridge.h. Both are referenced weakly, so the module loads and the
// agent runs whether or not the layer defines them.
#include "pm_bridge.h"

extern "C" {
BOOL APIENTRY WinCancelShutdown(HMQ hmq, BOOL fCancelAlways) __attribute__((weak));
HSWITCH APIENTRY WINHSWITCHFROMHAPP(HAPP happ) __attribute__((weak));
}

void AgentCancelShutdown(HMQ hmq) {
  if (WinCancelShutdown) WinCancelShutdown(hmq, TRUE);
}

HSWITCH AgentSwitchFromApp(HAPP happ) { return WINHSWITCHFROMHAPP ? WINHSWITCHFROMHAPP(happ) : 0; }
