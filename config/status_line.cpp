// Status-line state and the status message routine.
#include "status_line.h"

#include <stdio.h>

CHAR StatusText[STATUS_TEXT_SIZE];
LONG MessageCounter = 1;
RECTL StatusRect;
HWND StatusWindow;

void InitStatusLine(const LONG buttonWidths[4], LONG saveButtonHeight) {
  StatusText[0] = 0;
  MessageCounter = 1;
  // 5 pixels right of the Help button, beside the button row.
  StatusRect.xLeft = buttonWidths[0] + buttonWidths[1] + buttonWidths[2] + buttonWidths[3] + 25;
  StatusRect.yBottom = 5;
  StatusRect.xRight = 500;
  StatusRect.yTop = (saveButtonHeight * 3) / 4 + 5;
}

void StatusMessage(PCSZ format, PCSZ text) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  snprintf(StatusText, sizeof(StatusText), format, (int)MessageCounter, text ? text : "");
#pragma GCC diagnostic pop
  MessageCounter++;
  if (StatusWindow != NULLHANDLE) WinInvalidateRect(StatusWindow, &StatusRect, FALSE);
}
