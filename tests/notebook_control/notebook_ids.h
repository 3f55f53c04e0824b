/* Ids of the notebook tests' resource script. */
#pragma once

#define DLG_PAGE 100
#define ID_PAGE_GROUP 101
#define ID_PAGE_CHECK 102
#define ID_PAGE_RADIO1 103
#define ID_PAGE_RADIO2 104
#define ID_PAGE_TEXT 105
#define ID_PAGE_BUTTON 106
