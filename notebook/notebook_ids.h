// Ids shared by QUENVALE's resource script and the notebook's code: dialog
// templates, controls, menu items, commands and help tables. The script
// includes this header, so it holds #define lines only.
#pragma once

// Page dialogs (their template ids double as the accelerator commands that
// turn to them).
#define DLG_WINDOWLIST 100
#define DLG_OBJECTS 110
#define DLG_OPTIONS 120
#define DLG_ABOUT 130

// Children of the client window.
#define ID_NOTEBOOK 42
#define ID_SAVE 800
#define ID_RELOAD 801
#define ID_CLEAR 802
#define ID_HELP 803

// Accelerator commands besides the pages and the buttons.
#define CMD_FOCUS_NOTEBOOK 900
#define CMD_FOCUS_SAVE 901

// Selector: position buttons carry their corner id (200..208 without 202),
// the float lists 209 and 210; the trigger-state check boxes.
#define ID_POS_FLOAT_TOP 209
#define ID_POS_FLOAT_BOTTOM 210
#define ID_TRIGGER_ALT 503
#define ID_TRIGGER_CTRL 504
#define ID_TRIGGER_SHIFT 505
#define ID_TRIGGER_BUTTON1 506
#define ID_TRIGGER_BUTTON2 507
#define ID_TRIGGER_BUTTON3 508

// Window List page.
#define ID_OPT_BRING_TO_POINTER 500
#define ID_OPT_MINIMIZE_ON_LEAVE 501
#define ID_OPT_PUSH_BACK_ON_LEAVE 502
#define ID_REFRESH_SWITCHLIST 509
#define ID_SWITCHLIST 300
#define ID_SUBSTRING_ENTRY 402
#define ID_SUBSTRING_LIST 403
#define ID_SUBSTRING_ADD 400
#define ID_SUBSTRING_DELETE 401

// Objects page: the object list box and its pop-up menu.
#define ID_OBJECTLIST 300
#define MENU_OBJECTS 600
#define CMD_OBJECT_ADD 601
#define CMD_OBJECT_DELETE 602

// Options page.
#define ID_DELAY 700
#define ID_MARGIN 701
#define ID_NOT_OVER_FULLSCREEN 702
#define ID_EVERY_MONITOR 703
#define ID_SUSPEND_PLACES 704

// About page: the icon static.
#define ID_ABOUT_ICON 1

// Resources of the executable.
#define ID_MAINWINDOW 1
#define ACCEL_MAIN 1
#define HELPTABLE_MAIN 1000
#define HELPSUBTABLE_MAIN 2000
#define PANEL_MAIN 1000
#define PANEL_BUTTONS 1100
