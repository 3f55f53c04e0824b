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

// System colours the layer's controls paint with, beyond those declared with
// the window services. Like them, each is a negative colour index that
// WinFillRect and WinDrawText accept.
#define SYSCLR_BUTTONLIGHT (-4)
#define SYSCLR_BUTTONDARK (-5)
#define SYSCLR_BUTTONDEFAULT (-6)
#define SYSCLR_HILITEBACKGROUND (-7)
#define SYSCLR_HILITEFOREGROUND (-8)
#define SYSCLR_MENU (-9)
#define SYSCLR_MENUTEXT (-10)
#define SYSCLR_MENUHILITEBGND (-11)
#define SYSCLR_MENUHILITE (-14)
#define SYSCLR_WINDOWFRAME (-15)
#define SYSCLR_ACTIVETITLE (-16)
#define SYSCLR_INACTIVETITLE (-17)
#define SYSCLR_ACTIVETITLETEXT (-18)
#define SYSCLR_INACTIVETITLETEXT (-19)
#define SYSCLR_ACTIVEBORDER (-22)
#define SYSCLR_INACTIVEBORDER (-23)
#define SYSCLR_BACKGROUND (-24)
#define SYSCLR_SHADOW (-25)
#define SYSCLR_SCROLLBAR (-26)
#define SYSCLR_ENTRYFIELD (-27)
#define SYSCLR_DISABLEDTEXT (-28)
#define SYSCLR_OUTPUTTEXT (-29)
#define SYSCLR_PAGEBACKGROUND (-30)
#define SYSCLR_HELPBACKGROUND (-31)
#define SYSCLR_HELPTEXT (-32)
#define SYSCLR_ICONTEXT (-33)

// The rest of the sixteen default colour indices.
#define CLR_DARKBLUE 9
#define CLR_DARKRED 10
#define CLR_DARKPINK 11
#define CLR_DARKGREEN 12
#define CLR_DARKCYAN 13
#define CLR_BROWN 14

OS2_END_C
