// The main window's status line: the text, the running message number and
// the rectangle it is drawn in. The configuration's profile code and the
// notebook frame report through StatusMessage; the frame paints StatusText
// into StatusRect of StatusWindow.
#pragma once

#include <os2.h>

#define STATUS_TEXT_SIZE 100

extern CHAR StatusText[STATUS_TEXT_SIZE];
extern LONG MessageCounter;  // number of the next message, from 1
extern RECTL StatusRect;     // client coordinates of the status line
extern HWND StatusWindow;    // client window that shows the line, 0 before it exists

// Empties the text, restarts the counter at 1 and sets StatusRect beside the
// four buttons whose mapped widths are given, with the Save button's height.
void InitStatusLine(const LONG buttonWidths[4], LONG saveButtonHeight);

// Formats StatusText from format, whose first conversion is "%d" for
// MessageCounter and whose optional second one is "%s" for text; then counts
// the message and invalidates StatusRect without erasing.
void StatusMessage(PCSZ format, PCSZ text);
