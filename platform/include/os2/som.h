// The layer's object model: class objects, method tables and tokens, the
// static class information a class library hands to somBuildClass, and the
// calls and macros that dispatch methods through the table.
//
// How a class is defined (the same way in a class library and in the
// layer's own shell classes):
//
//   1. Declare its ClassData (the class object, then one somMToken per new
//      method in table order) and its CClassData (somCClassDataStructure).
//   2. Fill a somStaticClassInfo: name, version, parents by name, instance
//      data size, new methods with their procedures, overrides by method
//      name, an optional metaclass, an optional class-init function.
//   3. <Class>NewClass(major, minor) builds the parents first (their own
//      NewClass), then calls somBuildClass(mask, &sci, major, minor).
//   4. Overrides reach the parent's implementation through
//      somParentNumResolve(<Class>CClassData.parentMtab, 1, token).
//
// Every call of a method goes through the object's method table
// (SOM_Resolve), so an override runs wherever the method is called.
//
// All entries are pointer-sized on this host: the class object, tokens and
// method procedures live in one process only.
#pragma once

#include "os2/base.h"

OS2_BEGIN_C

#define SOMLINK

// ---- Objects, tokens and tables ------------------------------------------

// Any procedure in a method table; cast to the method's own type to call it.
typedef void (*somMethodPtr)(void);
typedef void somMethodProc(void);
// A class's procedure as a table entry.
#define SOM_PROC(fn) ((somMethodPtr)(fn))

typedef struct somMethodTabStruct somMethodTab;

// Every object, class objects included, begins with its class's table.
typedef struct SOMAnyStruct {
  somMethodTab* mtab;
} SOMAny;
typedef SOMAny SOMObject;
typedef SOMAny SOMClass;

// A method token names one method of the class that introduced it; the
// same token resolves in every descendant. A data token names one class's
// part of an object's instance data.
typedef struct somMTokenImpl* somMToken;
typedef struct somDTokenImpl* somDToken;

// One table per class: what every instance of the class points to.
struct somMethodTabStruct {
  SOMClass* classObject;  // the class whose instances point here
  LONG instanceSize;      // bytes of one instance, this header included
  ULONG entryCount;       // number of procedures in entries
  somMethodPtr* entries;  // procedures by slot; a token maps to a slot
  void* kernelPrivate;    // the kernel's own record of the class
};

// The parents' tables, first parent first.
typedef struct somMethodTabList {
  somMethodTab* mtab;
  struct somMethodTabList* next;
} somMethodTabList;
typedef somMethodTabList* somMethodTabs;

// Interned names: the same text always yields the same id.
typedef struct somIdImpl* somId;
somId SOMLINK somIdFromString(const char* text);
const char* SOMLINK somStringFromId(somId id);

// ---- Class data exported by each class -----------------------------------

// The generic view of <Class>ClassData: the class object, then one token per
// new method, in the order of the new-method table. Each class declares its
// own structure with named members of the same layout.
typedef struct somClassDataStructure {
  SOMClass* classObject;
  somMToken tokens[1];
} somClassDataStructure;

// <Class>CClassData: the parents' method tables and the token of the class's
// own instance data.
typedef struct somCClassDataStructure {
  somMethodTabs parentMtab;
  somDToken instanceDataToken;
} somCClassDataStructure;

// ---- Static class information ---------------------------------------------

#define SOM_SCI_LAYOUT_VERSION 4

typedef struct somParentClassStruct {
  const char* className;  // a class built before this one
  LONG majorVersion;      // 0: any version
  LONG minorVersion;      // the oldest minor version that will do
} somParentClass;

typedef struct somNewMethodStruct {
  const char* methodName;  // "_get_filter"
  const char* descriptor;  // "::FFolder::_get_filter"
  somMethodPtr method;     // the class's procedure
} somNewMethod;

// An override names an inherited method as "wpPopulate" or, to say which
// class introduced it, "WPFolder::wpPopulate".
typedef struct somOverrideMethodStruct {
  const char* methodName;
  somMethodPtr method;
} somOverrideMethod;

typedef void SOMLINK somClassInitProc(SOMClass* classObject);

typedef struct somStaticClassInfoStruct {
  ULONG layoutVersion;  // SOM_SCI_LAYOUT_VERSION
  const char* className;
  LONG majorVersion;
  LONG minorVersion;
  ULONG instanceDataSize;       // bytes of this class's own instance data
  ULONG instanceDataAlignment;  // 0: pointer alignment
  LONG parentCount;             // 0 means SOMObject
  const somParentClass* parents;
  ULONG maxMethods;  // token slots in classData after the class object
  ULONG newMethodCount;
  const somNewMethod* newMethods;
  ULONG overrideCount;
  const somOverrideMethod* overrides;
  const char* explicitMetaclass;  // NULL: the parents' metaclass
  somClassInitProc* classInit;    // NULL: none; called once, after the build
  LONG directInitCount;           // -1: the parents; else names in directInitClasses
  const char* const* directInitClasses;
  somClassDataStructure* classData;
  somCClassDataStructure* cclassData;
} somStaticClassInfo;

// Builds the class, fills classData and cclassData, runs classInit once and
// returns the class object. Building a class that exists returns it as it
// is. Returns NULL (and reports why on stderr) when the information is
// invalid, a parent or the metaclass is missing or too old, or the existing
// class is too old for majorVersion/minorVersion. inheritMask is accepted
// for compatibility: every parent's instance data is inherited.
SOMClass* SOMLINK somBuildClass(ULONG inheritMask, somStaticClassInfo* sci, LONG majorVersion,
                                LONG minorVersion);

// The class registered under className whose version satisfies (major,
// minor) as somBuildClass checks it; NULL otherwise.
SOMClass* SOMLINK somFindClass(const char* className, LONG majorVersion, LONG minorVersion);

// ---- Resolution -------------------------------------------------------------

// The procedure obj's class runs for the method; NULL when obj is NULL or
// its class has no such method.
somMethodPtr SOMLINK somResolve(SOMObject* obj, somMToken token);
// The procedure the parentNum-th parent (from 1) runs for the method.
somMethodPtr SOMLINK somParentNumResolve(somMethodTabs parentMtabs, int parentNum, somMToken token);
// obj's part of the instance data introduced by the token's class; NULL when
// obj's class does not descend from it.
void* SOMLINK somDataResolve(SOMObject* obj, somDToken token);

// A method call through the table, in the usual spelling. The class's header
// provides somTD_<Class>_<method>, the method's procedure type.
#define SOM_Resolve(obj, className, methodName) \
  ((somTD_##className##_##methodName)somResolve((SOMObject*)(obj), className##ClassData.methodName))
#define SOM_ParentNumResolve(className, parentNum, parentMtabs, methodName) \
  ((somTD_##className##_##methodName)somParentNumResolve((parentMtabs), (parentNum), className##ClassData.methodName))
#define SOM_GetClass(obj) (((SOMObject*)(obj))->mtab->classObject)

// ---- The root classes ---------------------------------------------------------

typedef struct SOMObjectClassDataStructure {
  SOMClass* classObject;
  somMToken somInit;          // void (SOMObject*)
  somMToken somUninit;        // void (SOMObject*)
  somMToken somFree;          // void (SOMObject*): somUninit, then release
  somMToken somGetClass;      // SOMClass* (SOMObject*)
  somMToken somGetClassName;  // const char* (SOMObject*)
  somMToken somIsA;           // BOOL (SOMObject*, SOMClass*): class or descendant
  somMToken somIsInstanceOf;  // BOOL (SOMObject*, SOMClass*): exactly that class
  somMToken somRespondsTo;    // BOOL (SOMObject*, somId method name)
} SOMObjectClassDataStructure;

typedef struct SOMClassClassDataStructure {
  SOMClass* classObject;
  somMToken somNew;                 // SOMObject* (SOMClass*)
  somMToken somRenew;               // SOMObject* (SOMClass*, void* buffer of instanceSize)
  somMToken somGetName;             // const char* (SOMClass*)
  somMToken somGetInstanceSize;     // LONG (SOMClass*)
  somMToken somGetVersionNumbers;   // void (SOMClass*, LONG* major, LONG* minor)
  somMToken somDescendedFrom;       // BOOL (SOMClass*, SOMClass*)
  somMToken somGetParent;           // SOMClass* (SOMClass*): the first parent
  somMToken somGetMethodToken;      // somMToken (SOMClass*, somId method name)
} SOMClassClassDataStructure;

extern SOMObjectClassDataStructure SOMObjectClassData;
extern somCClassDataStructure SOMObjectCClassData;
extern SOMClassClassDataStructure SOMClassClassData;
extern somCClassDataStructure SOMClassCClassData;

SOMClass* SOMLINK SOMObjectNewClass(LONG majorVersion, LONG minorVersion);
SOMClass* SOMLINK SOMClassNewClass(LONG majorVersion, LONG minorVersion);

typedef void(SOMLINK* somTD_SOMObject_somInit)(SOMObject*);
typedef void(SOMLINK* somTD_SOMObject_somUninit)(SOMObject*);
typedef void(SOMLINK* somTD_SOMObject_somFree)(SOMObject*);
typedef SOMClass*(SOMLINK* somTD_SOMObject_somGetClass)(SOMObject*);
typedef const char*(SOMLINK* somTD_SOMObject_somGetClassName)(SOMObject*);
typedef BOOL(SOMLINK* somTD_SOMObject_somIsA)(SOMObject*, SOMClass*);
typedef BOOL(SOMLINK* somTD_SOMObject_somIsInstanceOf)(SOMObject*, SOMClass*);
typedef BOOL(SOMLINK* somTD_SOMObject_somRespondsTo)(SOMObject*, somId);
typedef SOMObject*(SOMLINK* somTD_SOMClass_somNew)(SOMClass*);
typedef SOMObject*(SOMLINK* somTD_SOMClass_somRenew)(SOMClass*, void*);
typedef const char*(SOMLINK* somTD_SOMClass_somGetName)(SOMClass*);
typedef LONG(SOMLINK* somTD_SOMClass_somGetInstanceSize)(SOMClass*);
typedef void(SOMLINK* somTD_SOMClass_somGetVersionNumbers)(SOMClass*, LONG*, LONG*);
typedef BOOL(SOMLINK* somTD_SOMClass_somDescendedFrom)(SOMClass*, SOMClass*);
typedef SOMClass*(SOMLINK* somTD_SOMClass_somGetParent)(SOMClass*);
typedef somMToken(SOMLINK* somTD_SOMClass_somGetMethodToken)(SOMClass*, somId);

#define _SOMObject (SOMObjectClassData.classObject)
#define _SOMClass (SOMClassClassData.classObject)

// Calls of the root methods, through the table so overrides run. Each
// evaluates its arguments once; a call on NULL, or on an object whose class
// lacks the method, does nothing and returns 0.
#define SOM_ROOT_CALL(obj, cls, method, fallback, ...)                                     \
  somTD_##cls##_##method proc = (somTD_##cls##_##method)somResolve((obj), cls##ClassData.method); \
  if (!proc) return fallback;                                                                   \
  return proc(__VA_ARGS__)

static inline void _somInit(SOMObject* obj) { SOM_ROOT_CALL(obj, SOMObject, somInit, (void)0, obj); }
static inline void _somUninit(SOMObject* obj) { SOM_ROOT_CALL(obj, SOMObject, somUninit, (void)0, obj); }
static inline void _somFree(SOMObject* obj) { SOM_ROOT_CALL(obj, SOMObject, somFree, (void)0, obj); }
static inline SOMClass* _somGetClass(SOMObject* obj) { SOM_ROOT_CALL(obj, SOMObject, somGetClass, NULL, obj); }
static inline const char* _somGetClassName(SOMObject* obj) {
  SOM_ROOT_CALL(obj, SOMObject, somGetClassName, NULL, obj);
}
static inline BOOL _somIsA(SOMObject* obj, SOMClass* cls) { SOM_ROOT_CALL(obj, SOMObject, somIsA, FALSE, obj, cls); }
static inline BOOL _somIsInstanceOf(SOMObject* obj, SOMClass* cls) {
  SOM_ROOT_CALL(obj, SOMObject, somIsInstanceOf, FALSE, obj, cls);
}
static inline BOOL _somRespondsTo(SOMObject* obj, somId method) {
  SOM_ROOT_CALL(obj, SOMObject, somRespondsTo, FALSE, obj, method);
}
static inline SOMObject* _somNew(SOMClass* cls) { SOM_ROOT_CALL(cls, SOMClass, somNew, NULL, cls); }
static inline SOMObject* _somRenew(SOMClass* cls, void* buffer) {
  SOM_ROOT_CALL(cls, SOMClass, somRenew, NULL, cls, buffer);
}
static inline const char* _somGetName(SOMClass* cls) { SOM_ROOT_CALL(cls, SOMClass, somGetName, NULL, cls); }
static inline LONG _somGetInstanceSize(SOMClass* cls) { SOM_ROOT_CALL(cls, SOMClass, somGetInstanceSize, 0, cls); }
static inline void _somGetVersionNumbers(SOMClass* cls, LONG* major, LONG* minor) {
  SOM_ROOT_CALL(cls, SOMClass, somGetVersionNumbers, (void)0, cls, major, minor);
}
static inline BOOL _somDescendedFrom(SOMClass* cls, SOMClass* other) {
  SOM_ROOT_CALL(cls, SOMClass, somDescendedFrom, FALSE, cls, other);
}
static inline SOMClass* _somGetParent(SOMClass* cls) { SOM_ROOT_CALL(cls, SOMClass, somGetParent, NULL, cls); }
static inline somMToken _somGetMethodToken(SOMClass* cls, somId method) {
  SOM_ROOT_CALL(cls, SOMClass, somGetMethodToken, NULL, cls, method);
}

// ---- Environment, output and tracing ----------------------------------------

#define NO_EXCEPTION 0
#define USER_EXCEPTION 1
#define SYSTEM_EXCEPTION 2

// Carries an exception from a method back to its caller.
typedef struct Environment {
  ULONG _major;             // NO_EXCEPTION, USER_EXCEPTION or SYSTEM_EXCEPTION
  const char* exceptionId;  // the exception's name, or NULL
  void* exceptionParam;     // its data, or NULL
} Environment;

// The process's environment, for callers that have none of their own.
Environment* SOMLINK somGetGlobalEnvironment(void);

// printf to standard output.
int SOMLINK somPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Above 0, methods print a trace line as they are entered.
extern int SOM_TraceLevel;

// The method trace line: file, line, class and method.
#define SOMMethodDebug(className, methodName)                                                       \
  do {                                                                                               \
    if (SOM_TraceLevel > 0) somPrintf("\"%s\": %d:\tIn %s:%s \n", __FILE__, __LINE__, className, methodName); \
  } while (0)

OS2_END_C
