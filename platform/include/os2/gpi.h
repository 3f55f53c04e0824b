// Graphics programming interface: fonts and the presentation space calls
// the product and the layer's controls use.
#pragma once

#include "os2/base.h"

OS2_BEGIN_C

#define FACESIZE 32
#define QF_PUBLIC 0x0001
#define QF_PRIVATE 0x0002
#define GPI_ALTERROR (-1)
#define GPI_ERROR 0

typedef struct _FONTMETRICS {
  CHAR szFamilyname[FACESIZE];
  CHAR szFacename[FACESIZE];
  SHORT sNominalPointSize;  // decipoints
  LONG lMaxBaselineExt;
  LONG lAveCharWidth;
  LONG lMaxAscender;
  LONG lMaxDescender;
  LONG lEmHeight;
} FONTMETRICS;
typedef FONTMETRICS* PFONTMETRICS;

// Returns the number of matching fonts not returned (with *pcFonts 0, the
// number of matching fonts), or GPI_ALTERROR.
LONG APIENTRY GpiQueryFonts(HPS hps, ULONG flOptions, PCSZ pszFacename, PLONG pcFonts, LONG lMetricsLength,
                            PFONTMETRICS afmMetrics);

OS2_END_C
