/* Ids of the entry field and spin button tests' resource script. */
#pragma once

#define DLG_FIELDS 100
#define ID_SUBSTRING 402
#define ID_CONTACT 403
#define ID_SECRET 404
#define ID_DELAY 700
#define ID_MARGIN 701
#define CMD_ADD 400
