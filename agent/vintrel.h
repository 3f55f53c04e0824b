// VINTREL's exports, as a program that links against the module sees them:
// the three client functions that put questions to the agent inside the
// shell host, and the class data and class-creation functions of the two
// classes the module holds (FFolder, WPSAgentRyx).
#pragma once

#include "os2.h"

OS2_BEGIN_C

// The handle of the object whose container record (a drag item's item id)
// is ulRecord; with fResolveShadow non-zero a shadow answers for the object
// it points to. 0 when there is no such object or the call failed.
HOBJECT APIENTRY HObjectFromID(ULONG ulRecord, ULONG fResolveShadow);

// The size of the answer QueryPathTitle copies, its NUL included.
#define QPT_BUFFER_SIZE 520

// Copies the object's name into pszBuffer, which must hold QPT_BUFFER_SIZE
// bytes: with fRealName non-zero its own fully qualified file-system name,
// otherwise its folder's name, "\" and its title. A longer answer is cut to
// QPT_BUFFER_SIZE - 1 bytes (never inside a UTF-8 sequence). 1 when the
// buffer was written (the empty string: no such object), 0 when it was left
// untouched.
ULONG APIENTRY QueryPathTitle(HOBJECT hobject, ULONG fResolveShadow, ULONG fRealName, PSZ pszBuffer);

// Asks the agent to bring a view of the object to the front (view 0: its
// default view), trying for ulSeconds. 1 only when fWait is non-zero and the
// agent reports success.
ULONG APIENTRY SwitchToObject(HOBJECT hobject, ULONG ulView, ULONG ulSeconds, ULONG fWait);

// ---- FFolder --------------------------------------------------------------
typedef struct FFolderClassDataStructure {
  SOMClass* classObject;
  somMToken _get_filter;    // PSZ (FFolder*, Environment*)
  somMToken _set_filter;    // void (FFolder*, Environment*, PSZ)
  somMToken _get_filtered;  // BOOL (FFolder*, Environment*)
  somMToken _set_filtered;  // void (FFolder*, Environment*, BOOL)
} FFolderClassDataStructure;

extern FFolderClassDataStructure FFolderClassData;
extern somCClassDataStructure FFolderCClassData;
SOMClass* SOMLINK FFolderNewClass(LONG majorVersion, LONG minorVersion);

// ---- WPSAgentRyx ------------------------------------------------------------
typedef struct WPSAgentRyxClassDataStructure {
  SOMClass* classObject;
} WPSAgentRyxClassDataStructure;

extern WPSAgentRyxClassDataStructure WPSAgentRyxClassData;
extern somCClassDataStructure WPSAgentRyxCClassData;
SOMClass* SOMLINK WPSAgentRyxNewClass(LONG majorVersion, LONG minorVersion);

OS2_END_C
