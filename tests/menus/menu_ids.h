// Ids shared by the menu tests and their resource script.
#pragma once

#define ID_POPUP 600
#define CMD_ADD 601
#define CMD_DELETE 602
#define CMD_PROPERTIES 603
#define CMD_DISABLED 604
#define ID_MORE 610
#define CMD_NESTED 611
