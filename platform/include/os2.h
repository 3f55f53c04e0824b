// The one header the product includes. It gathers the layer's services;
// each service keeps its own header under os2/.
#pragma once

#include "os2/base.h"
#if __has_include("os2/dos.h")
#include "os2/dos.h"
#endif
#if __has_include("os2/win.h")
#include "os2/win.h"
#endif
#if __has_include("os2/gpi.h")
#include "os2/gpi.h"
#endif
#if __has_include("os2/prf.h")
#include "os2/prf.h"
#endif
#if __has_include("os2/controls.h")
#include "os2/controls.h"
#endif
#if __has_include("os2/help.h")
#include "os2/help.h"
#endif
#if __has_include("os2/drg.h")
#include "os2/drg.h"
#endif
#if __has_include("os2/filedlg.h")
#include "os2/filedlg.h"
#endif
#if __has_include("os2/som.h")
#include "os2/som.h"
#endif
#if __has_include("os2/wps.h")
#include "os2/wps.h"
#endif
