// Profile files: applications of keys with binary values.
#pragma once

#include "os2/base.h"

// Reads and writes values in profile files, each value found by an application name and a key
// name. The handle from PrfOpenProfile, or a predefined HINI_ value, tells the other calls which
// profile to use.
OS2_BEGIN_C

#define HINI_PROFILE ((HINI)0)
#define HINI_USERPROFILE ((HINI)0xffffffffu)
#define HINI_SYSTEMPROFILE ((HINI)0xfffffffeu)
#define HINI_USER HINI_USERPROFILE
#define HINI_SYSTEM HINI_SYSTEMPROFILE

HINI APIENTRY PrfOpenProfile(HAB hab, PCSZ pszFileName);
BOOL APIENTRY PrfCloseProfile(HINI hini);
BOOL APIENTRY PrfQueryProfileSize(HINI hini, PCSZ pszApp, PCSZ pszKey, PULONG pulReqLen);
// pulBuffLen is a pointer because it carries the buffer's size in and the length of the data out;
// PrfQueryProfileSize gives the size to allocate beforehand.
BOOL APIENTRY PrfQueryProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, PVOID pBuffer, PULONG pulBuffLen);
BOOL APIENTRY PrfWriteProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, PVOID pData, ULONG cchDataLen);
// Returns a length, not a success flag; pszDefault stands in when the key is not found.
ULONG APIENTRY PrfQueryProfileString(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszDefault, PVOID pBuffer,
                                     ULONG cchBufferMax);
BOOL APIENTRY PrfWriteProfileString(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszData);

#define PRFERR_FILE_NOT_OPENED 0x1101
#define PRFERR_INVALID_FILE 0x1102
#define PRFERR_NOT_FOUND 0x1103
#define PRFERR_WRITE_FAILED 0x1104

OS2_END_C
