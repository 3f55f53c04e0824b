// The shell methods the agent calls, by role. Each resolves the method
// through the object's table and answers "none" (0, NULL, FALSE) when the
// object is missing or its class has no such method, so a request that
// names an unexpected kind of object is answered instead of crashing the
// shell.
#pragma once

#include "os2.h"

WPObject* AgentObjectFromHandle(HOBJECT hobject);
ULONG AgentDefaultView(WPObject* object);
ULONG AgentClassDefaultView(WPObject* object);
PVIEWITEM AgentNextView(WPObject* object, PVIEWITEM previous);
BOOL AgentIsShadow(WPObject* object);
WPObject* AgentShadowedObject(WPObject* shadow);
HOBJECT AgentHandleOf(WPObject* object);
WPFolder* AgentFolderOf(WPObject* object);
// The fully qualified file-system name into a buffer of AGENT_NAME_MAX bytes.
BOOL AgentRealName(WPObject* object, PSZ buffer);
PCSZ AgentTitleOf(WPObject* object);
