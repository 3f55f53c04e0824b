/* Ids of the test resource script. Like a program's own header it holds C
   as well, which the resource compiler skips. */
#ifndef TEST_IDS_H
#define TEST_IDS_H

#define ID_APP 1
#define ID_POINTER 2
#define ID_MENU 600
#define ID_SUBMENU 610
#define ID_DIALOG 100
#define ID_HELPTABLE 1000
#define ID_HELPSUBTABLE 2000

#define CMD_PAGE1 100
#define CMD_UP 900
#define CMD_EXIT 901
#define CMD_HELP 902
#define CMD_ADD 601
#define CMD_DELETE 602

#define TEST_ANSWER(x) ((x) + 42)

typedef struct _TESTRECORD {
  unsigned long ulId;
  char szName[32];
} TESTRECORD;

int TestFunction(TESTRECORD* record);

#endif
