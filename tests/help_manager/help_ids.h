// Ids shared by the help manager tests' resource script and test code.
#pragma once

#define ID_HELPTABLE 1000
#define ID_HELPSUBTABLE 2000
#define ID_FRAME 1
#define ID_SAVE 800
#define ID_RELOAD 801
#define ID_CLEAR 802
#define ID_HELPBUTTON 803
#define ID_UNLISTED 700
#define PANEL_GENERAL 1000
#define PANEL_BUTTONS 1100
#define PANEL_LONG 1200
