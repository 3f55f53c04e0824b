// FFolder: a WPFolder that shows only the objects whose titles match a
// wildcard pattern, given with the setup key FILTER. The folder fills as
// usual, then takes out what does not match before a view shows it; when
// its last open view closes, the filter is dropped and the next opening
// fills the folder afresh with everything.
//
// Where the filter text lives: wpSetup keeps its own copy (ownedFilter)
// and frees it when the filter is replaced, cleared, or the object goes
// away. _set_filter only stores the pointer it is given.
#include "ffolder.h"

#include <stdlib.h>
#include <string.h>

#include "title_match.h"
#include "vintrel_export.h"

VINTREL_VISIBLE FFolderClassDataStructure FFolderClassData;
VINTREL_VISIBLE somCClassDataStructure FFolderCClassData;

namespace {

// The setup value's buffer, as the shell scans it.
constexpr ULONG kValueSize = 260;
constexpr ULONG kNotFilledFlags = FOI_POPULATEDWITHALL | FOI_POPULATEDWITHFOLDERS;
constexpr ULONG kSearchChunk = 10;

// The parents' implementations, filled by FFolderNewClass.
somTD_WPObject_wpDeleteFromObjUseList parent_wpDeleteFromObjUseList;
somTD_WPObject_wpSetup parent_wpSetup;
somTD_WPFolder_wpPopulate parent_wpPopulate;
somTD_WPObject_wpViewObject parent_wpViewObject;
somTD_WPObject_wpInitData parent_wpInitData;
somTD_SOMObject_somUninit parent_somUninit;

void mark_not_filled(WPFolder* somSelf) { _wpSetFldrFlags(somSelf, _wpQueryFldrFlags(somSelf) & ~kNotFilledFlags); }

BOOL has_open_view(WPObject* somSelf) { return _wpFindUseItem(somSelf, USAGE_OPENVIEW, NULL) != NULL; }

// Replaces the folder's own copy of the filter text (NULL: none).
void keep_filter(FFolder* somSelf, FFolderData* somThis, const char* text) {
  char* copy = text ? strdup(text) : NULL;
  __set_filter(somSelf, somGetGlobalEnvironment(), copy);
  free(somThis->ownedFilter);
  somThis->ownedFilter = copy;
}

void remove_mismatches(WPFolder* somSelf, PCSZ filter, WPObject** found, ULONG count) {
  for (ULONG i = 0; i < count && i < kSearchChunk; ++i)
    if (TitleMatch(filter, _wpQueryTitle(found[i])) != 0) _wpDeleteFromContent(somSelf, found[i]);
}

// Walks the folder's objects ten at a time and takes out every mismatch.
// The search ends at "no more objects", and also when a call fails for any
// other reason, since it would never get further.
void filter_contents(WPFolder* somSelf, PCSZ filter) {
  _wpclsSetError(_WPObject, 0);
  HFIND search = 0;
  WPObject* found[kSearchChunk];
  ULONG count = kSearchChunk;
  BOOL more = _wpclsFindObjectFirst(_WPObject, NULL, &search, NULL, somSelf, FALSE, NULL, found, &count);
  while (more && _wpclsQueryError(_WPObject) != WPERR_OBJECT_NOT_FOUND) {
    remove_mismatches(somSelf, filter, found, count);
    count = kSearchChunk;
    more = _wpclsFindObjectNext(_WPObject, search, found, &count);
  }
  _wpclsFindObjectEnd(_WPObject, search);
}

}  // namespace

// ---- Attribute accessors ------------------------------------------------------

PSZ SOMLINK ffolder__get_filter(FFolder* somSelf, Environment* /*ev*/) {
  FFolderData* somThis = FFolderGetData(somSelf);
  SOMMethodDebug("FFolder", "ffolder__get_filter");
  return somThis->filter;
}

void SOMLINK ffolder__set_filter(FFolder* somSelf, Environment* /*ev*/, PSZ filter) {
  FFolderData* somThis = FFolderGetData(somSelf);
  SOMMethodDebug("FFolder", "ffolder__set_filter");
  somThis->filter = filter;
}

BOOL SOMLINK ffolder__get_filtered(FFolder* somSelf, Environment* /*ev*/) {
  FFolderData* somThis = FFolderGetData(somSelf);
  SOMMethodDebug("FFolder", "ffolder__get_filtered");
  return somThis->filtered;
}

void SOMLINK ffolder__set_filtered(FFolder* somSelf, Environment* /*ev*/, BOOL filtered) {
  FFolderData* somThis = FFolderGetData(somSelf);
  SOMMethodDebug("FFolder", "ffolder__set_filtered");
  somThis->filtered = static_cast<BYTE>(filtered & 0xFF);
}

// ---- Overrides ------------------------------------------------------------------

BOOL SOMLINK ffolder_wpInitData(FFolder* somSelf) {
  FFolderData* somThis = FFolderGetData(somSelf);
  SOMMethodDebug("FFolder", "ffolder_wpInitData");
  somThis->ownedFilter = NULL;
  __set_filter(somSelf, somGetGlobalEnvironment(), NULL);
  __set_filtered(somSelf, somGetGlobalEnvironment(), TRUE);
  return parent_wpInitData(somSelf);
}

BOOL SOMLINK ffolder_wpSetup(FFolder* somSelf, PSZ pszSetup) {
  FFolderData* somThis = FFolderGetData(somSelf);
  SOMMethodDebug("FFolder", "ffolder_wpSetup");
  char value[kValueSize] = {};
  ULONG size = kValueSize;
  char key[] = "FILTER";
  if (_wpScanSetupString(somSelf, pszSetup, key, value, &size)) {
    value[kValueSize - 1] = '\0';
    keep_filter(somSelf, somThis, value);
    __set_filtered(somSelf, somGetGlobalEnvironment(), FALSE);
  }
  return parent_wpSetup(somSelf, pszSetup);
}

HWND SOMLINK ffolder_wpViewObject(FFolder* somSelf, HWND hwndCnr, ULONG ulView, ULONG param) {
  FFolderGetData(somSelf);
  SOMMethodDebug("FFolder", "ffolder_wpViewObject");
  // Through the table, so that this class's wpPopulate does the filling.
  if (!__get_filtered(somSelf, somGetGlobalEnvironment())) _wpPopulate(somSelf, 0, NULL, FALSE);
  return parent_wpViewObject(somSelf, hwndCnr, ulView, param);
}

BOOL SOMLINK ffolder_wpPopulate(FFolder* somSelf, ULONG ulReserved, PSZ pszPath, BOOL fFoldersOnly) {
  FFolderGetData(somSelf);
  SOMMethodDebug("FFolder", "ffolder_wpPopulate");
  Environment* ev = somGetGlobalEnvironment();
  PSZ filter = __get_filter(somSelf, ev);
  if (!filter) return parent_wpPopulate(somSelf, ulReserved, pszPath, fFoldersOnly);
  mark_not_filled(somSelf);  // so that the parent fills the folder afresh
  BOOL rc = parent_wpPopulate(somSelf, ulReserved, pszPath, fFoldersOnly);
  filter_contents(somSelf, filter);
  __set_filtered(somSelf, ev, TRUE);
  return rc;
}

BOOL SOMLINK ffolder_wpDeleteFromObjUseList(FFolder* somSelf, PUSEITEM pUseItem) {
  FFolderData* somThis = FFolderGetData(somSelf);
  SOMMethodDebug("FFolder", "ffolder_wpDeleteFromObjUseList");
  Environment* ev = somGetGlobalEnvironment();
  BOOL had_view = has_open_view(somSelf);
  BOOL rc = parent_wpDeleteFromObjUseList(somSelf, pUseItem);
  // The last open view has just closed: drop the filter, refill next time.
  if (had_view && !has_open_view(somSelf) && __get_filter(somSelf, ev)) {
    keep_filter(somSelf, somThis, NULL);
    __set_filtered(somSelf, ev, FALSE);
    mark_not_filled(somSelf);
  }
  return rc;
}

// The object goes away: its copy of the filter text goes with it.
void SOMLINK ffolder_somUninit(FFolder* somSelf) {
  FFolderData* somThis = FFolderGetData(somSelf);
  SOMMethodDebug("FFolder", "ffolder_somUninit");
  free(somThis->ownedFilter);
  somThis->ownedFilter = NULL;
  parent_somUninit(somSelf);
}

// ---- The class ---------------------------------------------------------------------

namespace {

const somParentClass kParents[] = {{"WPFolder", 1, 2}};

const somNewMethod kNewMethods[] = {
    {"_get_filter", "::FFolder::_get_filter", SOM_PROC(ffolder__get_filter)},
    {"_set_filter", "::FFolder::_set_filter", SOM_PROC(ffolder__set_filter)},
    {"_get_filtered", "::FFolder::_get_filtered", SOM_PROC(ffolder__get_filtered)},
    {"_set_filtered", "::FFolder::_set_filtered", SOM_PROC(ffolder__set_filtered)},
};

const somOverrideMethod kOverrides[] = {
    {"WPObject::wpInitData", SOM_PROC(ffolder_wpInitData)},
    {"WPObject::wpViewObject", SOM_PROC(ffolder_wpViewObject)},
    {"WPFolder::wpPopulate", SOM_PROC(ffolder_wpPopulate)},
    {"WPObject::wpSetup", SOM_PROC(ffolder_wpSetup)},
    {"WPObject::wpDeleteFromObjUseList", SOM_PROC(ffolder_wpDeleteFromObjUseList)},
    {"SOMObject::somUninit", SOM_PROC(ffolder_somUninit)},
};

somStaticClassInfo FFolderSCI = {
    SOM_SCI_LAYOUT_VERSION,
    "FFolder",
    1,  // major version
    2,  // minor version
    sizeof(FFolderData),
    alignof(FFolderData),
    1,  // parents
    kParents,
    4,  // maximum method count
    4,  // new methods
    kNewMethods,
    sizeof kOverrides / sizeof kOverrides[0],
    kOverrides,
    NULL,  // the parent's metaclass
    NULL,  // no class initialisation
    -1,    // the parents are initialised directly
    NULL,
    reinterpret_cast<somClassDataStructure*>(&FFolderClassData),
    &FFolderCClassData,
};

template <typename Proc>
Proc parent_method(somMToken token) {
  return reinterpret_cast<Proc>(somParentNumResolve(FFolderCClassData.parentMtab, 1, token));
}

}  // namespace

VINTREL_EXPORT SOMClass* SOMLINK FFolderNewClass(LONG majorVersion, LONG minorVersion) {
  if (!WPFolderNewClass(1, 2)) return NULL;
  SOMClass* cls = somBuildClass(1, &FFolderSCI, majorVersion, minorVersion);
  if (!cls) return NULL;
  parent_wpDeleteFromObjUseList =
      parent_method<somTD_WPObject_wpDeleteFromObjUseList>(WPObjectClassData.wpDeleteFromObjUseList);
  parent_wpSetup = parent_method<somTD_WPObject_wpSetup>(WPObjectClassData.wpSetup);
  parent_wpPopulate = parent_method<somTD_WPFolder_wpPopulate>(WPFolderClassData.wpPopulate);
  parent_wpViewObject = parent_method<somTD_WPObject_wpViewObject>(WPObjectClassData.wpViewObject);
  parent_wpInitData = parent_method<somTD_WPObject_wpInitData>(WPObjectClassData.wpInitData);
  parent_somUninit = parent_method<somTD_SOMObject_somUninit>(SOMObjectClassData.somUninit);
  return cls;
}
