/* Ids of the dialog tests' resource script. */
#pragma once

#define ID_ICON 1
#define DLG_SETTINGS 100
#define ID_RADIO_TOP 200
#define ID_RADIO_BOTTOM 201
#define ID_RADIO_LEFT 202
#define ID_CHECK_ENABLED 300
#define ID_CHECK_SOUND 301
#define ID_NOTE 400
#define ID_PICTURE 500
#define ID_HELP 803

#define CMD_WINDOWS 1001
#define CMD_F11 1002
#define CMD_EXIT 1003
