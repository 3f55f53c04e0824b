// VINTREL, the Workplace Shell class library. Start reading here.
//
// The shell host loads this module to build WPSAgentRyx (wpsagentryx.cpp),
// whose class initialisation starts the agent's server thread
// (agent_server.cpp, agent_requests.cpp) inside the shell. QUENVALE links
// the module for the client functions (client_functions.cpp), which put
// questions to that agent over agent_protocol.h. FFolder (ffolder.cpp), a
// folder that filters its contents with TitleMatch (title_match.cpp), lives
// here too. The two copies of the module, one per process, meet only
// through the queues and shared blocks of the protocol.
//
// The module exports nine names, by name and by ordinal (vintrel.h).
#include "vintrel_export.h"

#include "os2.h"

VINTREL_EXPORT const MODORDINAL OS2_ORDINAL_TABLE[] = {
    {1, "HObjectFromID"},
    {2, "QueryPathTitle"},
    {3, "SwitchToObject"},
    {4, "FFolderNewClass"},
    {5, "FFolderCClassData"},
    {6, "FFolderClassData"},
    {7, "WPSAgentRyxNewClass"},
    {8, "WPSAgentRyxCClassData"},
    {9, "WPSAgentRyxClassData"},
    {0, nullptr},
};
