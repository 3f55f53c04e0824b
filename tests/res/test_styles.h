/* Control, frame and menu styles for the resource tests, for as long as the
   layer's headers do not define them; where they do, theirs are used. */
#pragma once

#ifndef FS_DLGBORDER
#define FS_DLGBORDER 0x00000080
#endif
#ifndef BS_PUSHBUTTON
#define BS_PUSHBUTTON 0
#endif
#ifndef BS_CHECKBOX
#define BS_CHECKBOX 1
#endif
#ifndef BS_AUTOCHECKBOX
#define BS_AUTOCHECKBOX 2
#endif
#ifndef BS_RADIOBUTTON
#define BS_RADIOBUTTON 3
#endif
#ifndef BS_AUTORADIOBUTTON
#define BS_AUTORADIOBUTTON 4
#endif
#ifndef BS_DEFAULT
#define BS_DEFAULT 0x0400
#endif
#ifndef SS_TEXT
#define SS_TEXT 0x0001
#endif
#ifndef SS_GROUPBOX
#define SS_GROUPBOX 0x0005
#endif
#ifndef SS_ICON
#define SS_ICON 0x0003
#endif
#ifndef ES_LEFT
#define ES_LEFT 0x0000
#endif
#ifndef ES_MARGIN
#define ES_MARGIN 0x0008
#endif
#ifndef ES_AUTOSCROLL
#define ES_AUTOSCROLL 0x0004
#endif
#ifndef LS_MULTIPLESEL
#define LS_MULTIPLESEL 0x0001
#endif
#ifndef SPBS_MASTER
#define SPBS_MASTER 0x0010
#endif
#ifndef SPBS_NUMERICONLY
#define SPBS_NUMERICONLY 0x0001
#endif
#ifndef SPBS_JUSTRIGHT
#define SPBS_JUSTRIGHT 0x0008
#endif
#ifndef BKS_SPIRALBIND
#define BKS_SPIRALBIND 0x0040
#endif
#ifndef MIS_TEXT
#define MIS_TEXT 0x0001
#endif
#ifndef MIS_SUBMENU
#define MIS_SUBMENU 0x0010
#endif
#ifndef MIS_SEPARATOR
#define MIS_SEPARATOR 0x0004
#endif
#ifndef MIA_DISABLED
#define MIA_DISABLED 0x4000
#endif
