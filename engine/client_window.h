// The main window's client procedure and its class name.
#pragma once

#include <os2.h>

#define CLIENT_CLASS "QuenvaleClient"

MRESULT EXPENTRY ClientWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
