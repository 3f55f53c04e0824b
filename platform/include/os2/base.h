// Base types of the personality layer: integers of fixed width, handles,
// message parameters and the small records that every service shares.
// Handles are 32-bit because the product's shared records hold them in
// 32-bit fields; message parameters are pointer-sized.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
// C++ sources see the declarations with C linkage; in C the three macros expand to nothing, so one
// header serves both.
#define OS2_EXTERN_C extern "C"
#define OS2_BEGIN_C extern "C" {
#define OS2_END_C }
#else
#define OS2_EXTERN_C
#define OS2_BEGIN_C
#define OS2_END_C
#endif

#define APIENTRY
#define EXPENTRY

// Built on fixed-width types because C's long takes 8 bytes on 64-bit Linux, which would change
// the layout of shared records.
typedef uint32_t ULONG;
typedef int32_t LONG;
typedef uint16_t USHORT;
typedef int16_t SHORT;
typedef uint8_t UCHAR;
typedef uint8_t BYTE;
typedef char CHAR;
// A 32-bit integer, not C++ bool: it can hold values other than 0 and 1, so test it for nonzero
// instead of comparing it with TRUE.
typedef uint32_t BOOL;
typedef uint32_t APIRET;
typedef void VOID;

typedef ULONG* PULONG;
typedef LONG* PLONG;
typedef USHORT* PUSHORT;
typedef SHORT* PSHORT;
typedef BYTE* PBYTE;
typedef UCHAR* PUCHAR;
typedef CHAR* PCHAR;
typedef BOOL* PBOOL;
typedef char* PSZ;
typedef const char* PCSZ;
typedef void* PVOID;
typedef PVOID* PPVOID;
typedef const char* PCCH;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
// LHANDLE is declared just below; that works because a macro is expanded only where it is used.
#define NULLHANDLE ((LHANDLE)0)

// Every handle name below is this same integer type, so the compiler neither rejects an HWND
// passed as an HMODULE nor tells them apart in overloads.
typedef ULONG LHANDLE;
typedef LHANDLE HWND;
typedef LHANDLE HAB;
typedef LHANDLE HMQ;
typedef LHANDLE HPS;
typedef LHANDLE HMODULE;
typedef LHANDLE HSWITCH;
typedef LHANDLE HOBJECT;
typedef LHANDLE HINI;
typedef LHANDLE HPOINTER;
typedef LHANDLE HACCEL;
typedef LHANDLE HAPP;
typedef LHANDLE HPROGRAM;
typedef LHANDLE HQUEUE;
typedef LHANDLE HSTR;
typedef LHANDLE HMF;
typedef ULONG PID;
typedef ULONG TID;
typedef HWND* PHWND;
typedef HMODULE* PHMODULE;
typedef HQUEUE* PHQUEUE;
typedef PID* PPID;
typedef TID* PTID;

typedef void* MPARAM;
typedef void* MRESULT;
typedef MRESULT (*PFNWP)(HWND, ULONG, MPARAM, MPARAM);
typedef int (*PFN)(void);

// Message parameter packing, as PM programs spell it.
#define MPVOID ((MPARAM)0)
// Keeps the full pointer. Read it back with PVOIDFROMMP, as LONGFROMMP would drop the upper half
// of a 64-bit address.
#define MPFROMP(p) ((MPARAM)(p))
#define MPFROMHWND(h) ((MPARAM)(uintptr_t)(ULONG)(h))
// Going through ULONG first fills the upper half with zeros: -1 becomes 0xFFFFFFFF, not a pointer
// with all bits set.
#define MPFROMLONG(l) ((MPARAM)(uintptr_t)(ULONG)(l))
#define MPFROMSHORT(s) ((MPARAM)(uintptr_t)(USHORT)(s))
// (0x1234, 0x5678) packs to 0x56781234. The USHORT casts keep a negative low half out of the high
// one: (-1, 2) gives 0x0002FFFF.
#define MPFROM2SHORT(lo, hi) ((MPARAM)(uintptr_t)(((ULONG)(USHORT)(lo)) | (((ULONG)(USHORT)(hi)) << 16)))
// (0x1234, 0x56, 0x78) packs to 0x78561234.
#define MPFROMSH2CH(s, lo, hi) \
  ((MPARAM)(uintptr_t)(((ULONG)(USHORT)(s)) | ((ULONG)(UCHAR)(lo) << 16) | ((ULONG)(UCHAR)(hi) << 24)))
#define PVOIDFROMMP(mp) ((PVOID)(mp))
#define HWNDFROMMP(mp) ((HWND)(ULONG)(uintptr_t)(mp))
#define LONGFROMMP(mp) ((ULONG)(uintptr_t)(mp))
#define SHORT1FROMMP(mp) ((USHORT)(ULONG)(uintptr_t)(mp))
// The halves come back unsigned: a packed -1 reads as 65535 until it is cast to SHORT.
#define SHORT2FROMMP(mp) ((USHORT)((ULONG)(uintptr_t)(mp) >> 16))
// Bytes count from the lowest: 0x78561234 gives 0x34, 0x12, 0x56 and 0x78 for CHAR1 to CHAR4.
#define CHAR1FROMMP(mp) ((UCHAR)(ULONG)(uintptr_t)(mp))
#define CHAR2FROMMP(mp) ((UCHAR)((ULONG)(uintptr_t)(mp) >> 8))
#define CHAR3FROMMP(mp) ((UCHAR)((ULONG)(uintptr_t)(mp) >> 16))
#define CHAR4FROMMP(mp) ((UCHAR)((ULONG)(uintptr_t)(mp) >> 24))
#define MRFROMP(p) ((MRESULT)(p))
#define MRFROMLONG(l) ((MRESULT)(uintptr_t)(ULONG)(l))
#define MRFROMSHORT(s) ((MRESULT)(uintptr_t)(USHORT)(s))
#define MRFROM2SHORT(lo, hi) ((MRESULT)(uintptr_t)(((ULONG)(USHORT)(lo)) | (((ULONG)(USHORT)(hi)) << 16)))
#define PVOIDFROMMR(mr) ((PVOID)(mr))
#define LONGFROMMR(mr) ((ULONG)(uintptr_t)(mr))
#define SHORT1FROMMR(mr) ((USHORT)(ULONG)(uintptr_t)(mr))
#define SHORT2FROMMR(mr) ((USHORT)((ULONG)(uintptr_t)(mr) >> 16))
// The same packing for plain integers; LOUSHORT and HIUSHORT take it apart again.
#define MAKEULONG(lo, hi) (((ULONG)(USHORT)(lo)) | (((ULONG)(USHORT)(hi)) << 16))
#define LOUSHORT(l) ((USHORT)(ULONG)(l))
#define HIUSHORT(l) ((USHORT)((ULONG)(l) >> 16))

typedef struct _POINTL {
  LONG x;
  LONG y;
} POINTL;
typedef POINTL* PPOINTL;

// The origin is at the lower left, so yTop is normally the larger y and the height is yTop -
// yBottom.
typedef struct _RECTL {
  LONG xLeft;
  LONG yBottom;
  LONG xRight;
  LONG yTop;
} RECTL;
typedef RECTL* PRECTL;

typedef struct _SIZEL {
  LONG cx;
  LONG cy;
} SIZEL;
typedef SIZEL* PSIZEL;

// Common return codes of the Dos and Prf services.
#define NO_ERROR 0
#define ERROR_FILE_NOT_FOUND 2
#define ERROR_PATH_NOT_FOUND 3
#define ERROR_ACCESS_DENIED 5
#define ERROR_INVALID_HANDLE 6
#define ERROR_NOT_ENOUGH_MEMORY 8
#define ERROR_INVALID_PARAMETER 87
#define ERROR_BUFFER_OVERFLOW 111
#define ERROR_INVALID_NAME 123
#define ERROR_MOD_NOT_FOUND 126
#define ERROR_TIMEOUT 640
