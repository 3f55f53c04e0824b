// FFolder's instance data and the calls of its four attribute accessors
// through the method table, in SOM's usual spelling.
#pragma once

#include "vintrel.h"

typedef SOMObject FFolder;

typedef struct FFolderData {
  PSZ filter;        // the wildcard pattern; NULL: no filter
  BYTE filtered;     // TRUE: the contents reflect the filter state already
  PSZ ownedFilter;   // the folder's own copy of the text set by FILTER=, or NULL
} FFolderData;

#define FFolderGetData(somSelf) ((FFolderData*)somDataResolve((SOMObject*)(somSelf), FFolderCClassData.instanceDataToken))

typedef PSZ(SOMLINK* somTD_FFolder__get_filter)(FFolder*, Environment*);
typedef void(SOMLINK* somTD_FFolder__set_filter)(FFolder*, Environment*, PSZ);
typedef BOOL(SOMLINK* somTD_FFolder__get_filtered)(FFolder*, Environment*);
typedef void(SOMLINK* somTD_FFolder__set_filtered)(FFolder*, Environment*, BOOL);

#define __get_filter(o, ev) SOM_Resolve(o, FFolder, _get_filter)((o), (ev))
#define __set_filter(o, ev, f) SOM_Resolve(o, FFolder, _set_filter)((o), (ev), (f))
#define __get_filtered(o, ev) SOM_Resolve(o, FFolder, _get_filtered)((o), (ev))
#define __set_filtered(o, ev, b) SOM_Resolve(o, FFolder, _set_filtered)((o), (ev), (b))
