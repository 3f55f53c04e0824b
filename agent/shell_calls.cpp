// Guarded shell method calls; see shell_calls.h.
#include "shell_calls.h"

#include "agent_protocol.h"

namespace {

// The procedure obj's class runs for token, cast to the method's type.
template <typename Proc>
Proc resolve(SOMObject* obj, somMToken token) {
  // Testing obj before somResolve sees it lets each caller cover a null object and a null lookup
  // with one test of the returned procedure.
  return obj ? reinterpret_cast<Proc>(somResolve(obj, token)) : nullptr;
}

}  // namespace

// The class object _WPObject is both where the method is looked up and the receiver of the call. A
// handle of 0 answers nullptr without a call.
WPObject* AgentObjectFromHandle(HOBJECT hobject) {
  auto proc = resolve<somTD_M_WPObject_wpclsQueryObject>(_WPObject, M_WPObjectClassData.wpclsQueryObject);
  return proc && hobject ? proc(_WPObject, hobject) : nullptr;
}

ULONG AgentDefaultView(WPObject* object) {
  auto proc = resolve<somTD_WPObject_wpQueryDefaultView>(object, WPObjectClassData.wpQueryDefaultView);
  return proc ? proc(object) : 0;
}

// The receiver is the object's class, not the object. A null object gives a null cls, which
// resolve turns into a null procedure.
ULONG AgentClassDefaultView(WPObject* object) {
  SOMClass* cls = object ? _somGetClass(object) : nullptr;
  auto proc = resolve<somTD_M_WPObject_wpclsQueryDefaultView>(cls, M_WPObjectClassData.wpclsQueryDefaultView);
  return proc ? proc(cls) : 0;
}

// A null previous starts the walk; passing back the last item returned continues it, over views of
// every kind.
PVIEWITEM AgentNextView(WPObject* object, PVIEWITEM previous) {
  auto proc = resolve<somTD_WPObject_wpFindViewItem>(object, WPObjectClassData.wpFindViewItem);
  return proc ? proc(object, VIEW_ANY, previous) : nullptr;
}

// _somIsA is called without resolve, so both the object and the shadow class are tested for null
// here first.
BOOL AgentIsShadow(WPObject* object) { return object && _WPShadow && _somIsA(object, _WPShadow); }

WPObject* AgentShadowedObject(WPObject* shadow) {
  auto proc = resolve<somTD_WPShadow_wpQueryShadowedObject>(shadow, WPShadowClassData.wpQueryShadowedObject);
  return proc ? proc(shadow, FALSE) : nullptr;
}

HOBJECT AgentHandleOf(WPObject* object) {
  auto proc = resolve<somTD_WPObject_wpQueryHandle>(object, WPObjectClassData.wpQueryHandle);
  return proc ? proc(object) : 0;
}

WPFolder* AgentFolderOf(WPObject* object) {
  auto proc = resolve<somTD_WPObject_wpQueryFolder>(object, WPObjectClassData.wpQueryFolder);
  return proc ? proc(object) : nullptr;
}

// buffer must be non-null. It is emptied before the procedure is tested, so an object without the
// method leaves an empty string behind, not old bytes.
BOOL AgentRealName(WPObject* object, PSZ buffer) {
  auto proc = resolve<somTD_WPFileSystem_wpQueryRealName>(object, WPFileSystemClassData.wpQueryRealName);
  ULONG size = AGENT_NAME_MAX;
  buffer[0] = '\0';
  if (!proc || !proc(object, buffer, &size, TRUE)) return FALSE;
  // Forces a terminator into the last byte, whatever length the method wrote.
  buffer[AGENT_NAME_MAX - 1] = '\0';
  return TRUE;
}

// Never answers null: a missing object, method or title becomes a literal "", so the result can be
// used as a string at once but must not be freed.
PCSZ AgentTitleOf(WPObject* object) {
  auto proc = resolve<somTD_WPObject_wpQueryTitle>(object, WPObjectClassData.wpQueryTitle);
  PCSZ title = proc ? proc(object) : nullptr;
  return title ? title : "";
}
